#include "core/caixas.h"

#include "core/proprios.h"
#include "core/regras_despejo.h"
#include "platform/msgbox.h"
#include "platform/runtime.h"

namespace caixas {

namespace {

constexpr const char* kBalanco = "Balanço Hídrico";
constexpr const char* kDespejos = "Fontes de Poluição da Água  -  Efluentes Líquidos (Despejos)";
constexpr const char* kParametros = "Fontes de Poluição da Água  -  Efluentes Líquidos (Parâmetros)";
constexpr const char* kTratamentos = "Fontes de Poluição da Água  -  Efluentes Líquidos (Tratamentos)";

// A row's value as a number (0 for none or for a row not given).
double numero(const Campo& linha, const char* coluna) {
    if (!linha) return 0;
    const vtq::Value v = linha(coluna);
    return v.isEmptyOrNull() ? 0 : rt::Val(rt::Str(v));
}

// The sanitary lines of the balance are derived from the staff and the sewage, never typed.
bool linhaDigitada(const Campo& linha) {
    const double codigo = numero(linha, "NRECRSHIDRC");
    return codigo != 31 && codigo != 61;
}

// An own discharge type (cadastrado pelo usuário) takes its description.
bool despejoProprio(const Campo& linha) {
    return proprios::kDespejos.contem(numero(linha, "NPROCS"));
}

bool parametroProprio(const Campo& linha) {
    return proprios::kParametros.contem(numero(linha, "NPOLNT"));
}

bool tratamentoProprio(const Campo& linha) {
    return proprios::kTratamentos.contem(numero(linha, "NTRATM"));
}

// "nn/ddd" (the pattern itself is the box's type, "00" releases or "000" days its zero): releases 1
// to 99, days 1 to 365.
std::optional<QString> periodicidade(const QString& texto, const Campo&) {
    const auto p = regras_despejo::Ler_Periodicidade(texto.trimmed());
    if (p && (p->first < 1 || p->first > 99 || p->second < 1 || p->second > 365))
        return QString::fromUtf8(regras_despejo::kFormatoPeriodo);
    return std::nullopt;
}

// A text that is no number (two separators, a letter), in the windows' own word for it.
constexpr const char* kIncorreto = "Preenchimento Incorreto";
constexpr const char* kInformeUnidade = "Informe a Unidade de Medida";
constexpr const char* kFormaObrigatoria = "Preenchimento obrigatório da forma de Obtenção\rda concentração do poluente";
// The way obtained as its list shows each letter.
constexpr const char* kFormasMostradas = "T-Dado Teórico|C-Amostragem Composta|S-Amostragem Simples";

// A concentration shown (not blank, not 0) needs its unit; a final concentration not shown needs
// its unit (an empty box stores 0: the row says nothing of its final effluent otherwise).
bool brutaDada(const Campo& linha) {
    return derivados::Mostrado(linha("QCONCNBRUTA"));
}
bool finalDada(const Campo& linha) {
    return derivados::Mostrado(linha("QCONCNFINAL"));
}
// The parameter window's row while it is included (parametroIncluido answers it): what only its
// include asks, of a row no stored parameter answers for.
bool incluido(const Campo& linha) {
    return linha && !linha(regras_despejo::kParametroIncluido).isEmptyOrNull();
}
// Neither typed: the window's row holds no final concentration when its box is blank.
bool semFinal(const Campo& linha) {
    return incluido(linha) && linha("QCONCNFINAL").isEmptyOrNull();
}
bool semUnidadeFinal(const Campo& linha) {
    return !derivados::Mostrado(linha("CUNIDDMEDDA1"));
}

// The Q7,10 pair, which only a stored row holds (the window hides it): the flow only for the
// disposals that take it, its exponent only with the flow.
std::optional<QString> q710(const QString&, const Campo& linha) {
    if (regras_despejo::Disposicao_Com_Q710(numero(linha, "NDISPSFINAL"))) return std::nullopt;
    return QString::fromUtf8(regras_despejo::kQ710SemDisposicao);
}
std::optional<QString> expoenteQ710(const QString&, const Campo& linha) {
    if (derivados::Mostrado(linha("QQ710"))) return std::nullopt;
    return QString::fromUtf8(regras_despejo::kExpoenteSemQ710);
}

// Only the final disposals that take a complement take one.
std::optional<QString> complemento(const QString&, const Campo& linha) {
    if (regras_despejo::Disposicao_Com_Complemento(numero(linha, "NDISPSFINAL"))) return std::nullopt;
    return QString::fromUtf8(regras_despejo::kSemComplemento);
}

// The discharge window's rules between its boxes: a box required by what another box holds.
bool dado(const Campo& linha, const char* coluna) {
    return linha && derivados::Mostrado(linha(coluna));
}
// The sanitary sewage (its discharge 999901): its disposal is the registration's box.
bool esgoto(const Campo& linha) {
    return numero(linha, "NPROCS") == 999901;
}
bool comMetodo(const Campo& linha) {
    return dado(linha, "IMETDOVAZAO");
}
bool semVolume(const Campo& linha) {
    return !dado(linha, "QDESCT");
}
bool comVazao(const Campo& linha) {
    return dado(linha, "QVAZAO");
}
bool comVolume(const Campo& linha) {
    return dado(linha, "QDESCT");
}
bool comPeriodoOuDuracao(const Campo& linha) {
    return dado(linha, "NPERDCLANCMDIA") || dado(linha, "QDESCTHORA");
}
bool comPeriodo(const Campo& linha) {
    return dado(linha, "NPERDCLANCMDIA");
}
bool despejoNaoEsgoto(const Campo& linha) {
    return !esgoto(linha);
}
bool disposicaoComComplemento(const Campo& linha) {
    return regras_despejo::Disposicao_Com_Complemento(numero(linha, "NDISPSFINAL"));
}
// The recirculated flow within the continuous and the discontinuous flows of the row.
std::optional<QString> recirculacaoCabe(const QString&, const Campo& linha) {
    if (derivados::Recirculacao_Cabe(derivados::Vazoes_Do_Despejo(linha))) return std::nullopt;
    return regras_despejo::kRecirculacao;
}

// A box required while another box of the row holds a value: the box's own declaration (its
// bounds are asked again, and pass, where it is given), told with `mensagem`.
Caixa exigida(Caixa propria, const char* mensagem, bool (*quando)(const Campo&), const char* de) {
    propria.controle = "";
    propria.obrigatorio = true;
    propria.mObrigatorio = mensagem;
    propria.zeroRecusado = false;
    propria.conferir = nullptr;
    propria.aplica = quando;
    propria.regraDe = de;
    return propria;
}

constexpr const char* kExpoenteInvalido = "Preenchimento inválido. O valor tem de ser inferior a 13";

Caixa expoente(const char* coluna, const char* rotulo, const char* controle) {
    return {.tabela = "AGUAPOLNT",
            .coluna = coluna,
            .janela = kParametros,
            .rotulo = rotulo,
            .controle = controle,
            .minimo = 0,
            .maximo = 12,
            .mFaixa = kExpoenteInvalido,
            .vazioZero = true};
}

// A unit code (CUNIDDMEDDA, four digits): none, or a code a unit table can hold. Whether the
// window lists it is derivados::Unidade_Listada's.
Caixa unidade(const char* coluna, const char* rotulo, const char* controle) {
    return {.tabela = "AGUAPOLNT",
            .coluna = coluna,
            .janela = kParametros,
            .rotulo = rotulo,
            .controle = controle,
            .minimo = 1,
            .maximo = 9999,
            .mFaixa = "Unidade não Cadastrada"};
}

Caixa unidadeExigida(const char* coluna, const char* rotulo, bool (*exigida)(const Campo&), const char* de) {
    Caixa c = unidade(coluna, rotulo, "");
    c.obrigatorio = true;
    c.mObrigatorio = kInformeUnidade;
    c.vazioZero = true;
    c.aplica = exigida;
    c.regraDe = de;
    return c;
}

} // namespace

// The water windows: the balance, the discharges, their parameters and their treatments. The
// discharge window's rules between its boxes stay in core/regras_despejo, which reads these.
const QList<Caixa>& Caixas_Agua() {
    static const Caixa kVazao = {.tabela = "AGUA",
                                 .coluna = "QVAZAO",
                                 .janela = kDespejos,
                                 .rotulo = "Vazão (m³/d)",
                                 .controle = "txtqvazao",
                                 .minimo = 0,
                                 .maximo = 99999.999,
                                 .decimais = 8,
                                 .mFaixa = "Vazão Contínua Inválida. Valor tem de ser inferior a 100000",
                                 .zeroRecusado = true,
                                 .mZero = "A Vazão Contínua não pode ser zero",
                                 .vazioZero = true,
                                 .mIncorreto = kIncorreto};
    static const Caixa kMetodo = {.tabela = "AGUA",
                                  .coluna = "IMETDOVAZAO",
                                  .janela = kDespejos,
                                  .rotulo = "met",
                                  .controle = "txtimetdovazao",
                                  .tipo = Tipo::Lista,
                                  .mFaixa = "Preenchimento inválido. Utilize: R, V, E, C, O, L ou T",
                                  .valores = "R|V|E|C|O|L|T"};
    static const Caixa kPeriodo = {.tabela = "AGUA",
                                   .coluna = "NPERDCLANCMDIA",
                                   .janela = kDespejos,
                                   .rotulo = "peri.",
                                   .controle = "txtnperdclancmdia",
                                   .tipo = Tipo::Periodo,
                                   .mFaixa = regras_despejo::kFormatoPeriodo,
                                   .zeroRecusado = true,
                                   .mZero = regras_despejo::kPeriodoZero,
                                   .conferir = periodicidade,
                                   .zeroSemIcone = true};
    static const Caixa kVolume = {.tabela = "AGUA",
                                  .coluna = "QDESCT",
                                  .janela = kDespejos,
                                  .rotulo = "Vol. (m³)",
                                  .controle = "txtqdesct",
                                  .minimo = 0,
                                  .maximo = 999.999,
                                  .decimais = 6,
                                  .mFaixa =
                                      "Vazão Descontínua Incorreta. (Vazão Descontínua Máxima Permitida: 999,999)",
                                  .zeroRecusado = true,
                                  .mZero = "Vazão Descontínua não pode ser zero",
                                  .vazioZero = true,
                                  .mIncorreto = kIncorreto};
    static const Caixa kDuracao = {.tabela = "AGUA",
                                   .coluna = "QDESCTHORA",
                                   .janela = kDespejos,
                                   .rotulo = "Dur.(h)",
                                   .controle = "txtqdescthora",
                                   .minimo = 0,
                                   .maximo = 99.99,
                                   .decimais = 4,
                                   .mFaixa = "Duração Incorreta. (Duração Máxima Permitida: 99,99)",
                                   .zeroRecusado = true,
                                   .mZero = "Duração do Descarte não pode ser zero",
                                   .vazioZero = true,
                                   .mIncorreto = kIncorreto};
    static const Caixa kRecirculada = {
        .tabela = "AGUA",
        .coluna = "QVAZAORECRC",
        .janela = kDespejos,
        .rotulo = "Recirc.(m³/d)",
        .controle = "txtqvazaorecrc",
        .minimo = 0,
        .maximo = 99999.999,
        .decimais = 8,
        .mFaixa = "Vazão Recirculatória Incorreta. (Vazão Recirculatória Máxima Permitida: 99999,999)",
        .vazioZero = true,
        .mIncorreto = kIncorreto};
    static const Caixa kComplemento = {.tabela = "AGUA",
                                       .coluna = "DDISPSFINALCOMPM",
                                       .janela = kDespejos,
                                       .rotulo = "Complemento",
                                       .controle = "txtddispsfinalcompm",
                                       .tipo = Tipo::Texto,
                                       .conferir = complemento};
    static const QList<Caixa> lista = {
        {.tabela = "AGUABALNCHIDRC",
         .coluna = "QCONSMMEDIA",
         .janela = kBalanco,
         .rotulo = "Vazão Média (m³/dia)",
         .controle = "txtqmedia",
         .minimo = 0,
         .maximo = 99999999.99,
         // The box shows a stored number with 15 significant digits: 8 before the separator at
         // most leave 7 after it, so what is typed is what is shown back.
         .decimais = 7,
         .mFaixa = "Vazão Média Incorreta. Vazão Máxima Permitida: 99999999,99",
         .mIncorreto = kIncorreto,
         .mDecimais = "Vazão Média Incorreta. Digitar apenas 7 casas decimais",
         .aplica = linhaDigitada},
        {.tabela = "AGUABALNCCOMPM",
         .coluna = "DHIDRCCOMPM",
         .janela = kBalanco,
         .rotulo = "Descrição",
         .controle = "Cmbdhidrccompm",
         .tipo = Tipo::Texto,
         .maximo = 30,
         .mFaixa = "Preenchimento Incorreto. Descrição não pode ter mais de 30 caracteres."},

        // The river's class of a line that names a river, picked from its list (1 to 4); none
        // picked stores 0.
        {.tabela = "AGUABALNCCOMPM",
         .coluna = "NCLASS",
         .janela = kBalanco,
         .rotulo = "Classe",
         .controle = "Cmbdhidrccompmclass",
         .minimo = 1,
         .maximo = 4,
         .mFaixa = "Classe do rio inválida. Utilize 1, 2, 3 ou 4",
         .vazioZero = true},

        // The discharges, in the order of the window's boxes: each box's own rule (as it is checked on
        // leaving it) before the rules between them.
        {.tabela = "AGUA",
         .coluna = "DDESPJ",
         .janela = kDespejos,
         .rotulo = "Descrição",
         .controle = "txtdprocs",
         .tipo = Tipo::Texto,
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento obrigatório da descrição de Despejo",
         .aplica = despejoProprio},
        kVazao,
        kMetodo,
        kPeriodo,
        kVolume,
        kDuracao,
        kRecirculada,
        // Then the rules between the flows' boxes, once each box passed its own.
        exigida(kMetodo, "Preenchimento obrigatório do Método de medição da Vazão", comVazao, "QVAZAO"),
        exigida(kVazao, "Preenchimento obrigatório da Vazão Contínua", comMetodo, "IMETDOVAZAO"),
        exigida(kVolume, "Preenchimento obrigatório da Vazão Descontínua", comPeriodoOuDuracao,
                "NPERDCLANCMDIA|QDESCTHORA"),
        exigida(kDuracao, "Preenchimento obrigatório da Duração do despejo", comPeriodo, "NPERDCLANCMDIA"),
        exigida(kPeriodo, "Preenchimento obrigatório da Periodicidade", comVolume, "QDESCT"),
        // One of the flows: told at the continuous flow's box.
        exigida(kVazao, "Preenchimento obrigatório da Vazão Contínua ou Descontínua", semVolume, "QDESCT"),
        // The final disposal, picked from the window's list (a code the agency's tables may hold
        // beyond the list kept as it is); the sanitary sewage's is the registration's box.
        {.tabela = "AGUA",
         .coluna = "NDISPSFINAL",
         .janela = kDespejos,
         .rotulo = "Disposição Final",
         .controle = "txtndispsfinal",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento obrigatório da Disposição Final",
         .minimo = 1,
         .maximo = 9999,
         .mFaixa = "Preenchimento obrigatório da Disposição Final",
         .aplica = despejoNaoEsgoto},
        kComplemento,
        exigida(kComplemento, "Preenchimento obrigatório do Complemento da Disposição Final",
                disposicaoComComplemento, "NDISPSFINAL"),
        // The recirculated flow within the flows discharged.
        [] {
            Caixa c = kRecirculada;
            c.controle = "";
            c.conferir = recirculacaoCabe;
            c.regraDe = "QVAZAO|QDESCT|NPERDCLANCMDIA";
            return c;
        }(),
        // The Q7,10 pair: only a stored row holds it (the window keeps it hidden and writes it back),
        // for the disposals that take it, and its exponent with it; refused at the disposal's box.
        {.tabela = "AGUA",
         .coluna = "QQ710",
         .janela = kDespejos,
         .rotulo = "Q7,10(m³/d)",
         .controle = "txtq710",
         .minimo = 0,
         .maximo = 99999,
         .decimais = 4,
         .mFaixa = "Q7,10 Inválida. Valor tem de ser inferior a 100000",
         .vazioZero = true,
         .conferir = q710,
         .regraDe = "NDISPSFINAL"},
        {.tabela = "AGUA",
         .coluna = "QEXPNTQ710",
         .janela = kDespejos,
         .rotulo = "E",
         .controle = "txtqexpntq710",
         // Two characters: a negative exponent of one digit.
         .minimo = -9,
         .maximo = 99,
         .mFaixa = "Expoente da Q7,10 inválido. Valor tem de estar entre -9 e 99",
         .vazioZero = true,
         .conferir = expoenteQ710,
         .regraDe = "QQ710"},

        {.tabela = "AGUAPOLNT",
         .coluna = "DPOLNT",
         .janela = kParametros,
         .rotulo = "Descrição",
         .controle = "txtdpolntresmd",
         .tipo = Tipo::Texto,
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento obrigatório da descrição do poluente",
         .aplica = parametroProprio,
         .icone = ui::vbExclamation},
        // How the concentrations were obtained: one of its list, stored by its letter (the window's
        // list, cboiformaobtnc, shows the letter with its name); required while the parameter is
        // included (a stored row without one keeps it).
        {.tabela = "AGUAPOLNT",
         .coluna = "IFORMAOBTNC",
         .janela = kParametros,
         .rotulo = "Forma de Obtenção",
         .controle = "",
         .tipo = Tipo::Lista,
         .mFaixa = kFormaObrigatoria,
         .valores = "T|C|S",
         .outros = "cboiformaobtnc",
         .mostrados = kFormasMostradas},
        {.tabela = "AGUAPOLNT",
         .coluna = "IFORMAOBTNC",
         .janela = kParametros,
         .rotulo = "Forma de Obtenção",
         .controle = "",
         .tipo = Tipo::Lista,
         .obrigatorio = true,
         .mObrigatorio = kFormaObrigatoria,
         .mFaixa = kFormaObrigatoria,
         .valores = "T|C|S",
         .aplica = incluido,
         .regraDe = regras_despejo::kParametroIncluido,
         .outros = "cboiformaobtnc",
         .mostrados = kFormasMostradas},
        {.tabela = "AGUAPOLNT",
         .coluna = "QCONCNBRUTA",
         .janela = kParametros,
         .rotulo = "Concentração (Bruto)",
         .controle = "txtqconcnbruta",
         .minimo = 0,
         .maximo = 99999.999,
         .decimais = 8,
         .mFaixa = "Concentração Bruta Inválida. Valor tem de ser inferior a 100000",
         .vazioZero = true,
         .mIncorreto = kIncorreto},
        // A parameter included gives its raw or its final concentration.
        {.tabela = "AGUAPOLNT",
         .coluna = "QCONCNBRUTA",
         .janela = kParametros,
         .rotulo = "Concentração (Bruto)",
         .controle = "",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento obrigatório da concentração bruta ou final",
         .minimo = 0,
         .maximo = 99999.999,
         .decimais = 8,
         .mFaixa = "Concentração Bruta Inválida. Valor tem de ser inferior a 100000",
         .vazioZero = true,
         .aplica = semFinal,
         .regraDe = "QCONCNFINAL|JANELA:PARAMETRO_INCLUIDO"},
        // The exponents of the concentrations, which only a stored row holds (the window keeps them
        // hidden and writes them back; its sign is a column of its own).
        expoente("QEXPNTCONCNBRUTA", "Expoente (Bruto)", "TXTQEXPNTCONCNBRUTA"),
        // The unit, picked from the window's list: a code the unit table can hold.
        unidade("CUNIDDMEDDA", "Unidade (Bruto)", "TXTCUNIDDMEDDA"),
        // A raw concentration needs its unit: the window opens the unit list.
        unidadeExigida("CUNIDDMEDDA", "Unidade (Bruto)", brutaDada, "QCONCNBRUTA"),
        {.tabela = "AGUAPOLNT",
         .coluna = "QCONCNFINAL",
         .janela = kParametros,
         .rotulo = "Concentração (Final)",
         .controle = "TXTQCONCNFINAL",
         .minimo = 0,
         .maximo = 99999.999,
         .decimais = 8,
         .mFaixa = "Concentração Final Inválida. Valor tem de ser inferior a 100000",
         .vazioZero = true,
         .mIncorreto = kIncorreto},
        expoente("QEXPNTCONCNFINAL", "Expoente (Final)", "TXTQEXPNTCONCNFINAL"),
        unidade("CUNIDDMEDDA1", "Unidade (Final)", "TXTCUNIDDMEDDA1"),
        // The final concentration or its unit (an empty box stores 0), then the unit of a final
        // concentration given.
        {.tabela = "AGUAPOLNT",
         .coluna = "QCONCNFINAL",
         .janela = kParametros,
         .rotulo = "Concentração (Final)",
         .controle = "",
         .obrigatorio = true,
         .mObrigatorio = derivados::kSemConcentracaoFinal,
         .minimo = 0,
         .maximo = 99999.999,
         .decimais = 8,
         .mFaixa = "Concentração Final Inválida. Valor tem de ser inferior a 100000",
         .vazioZero = true,
         .aplica = semUnidadeFinal,
         .regraDe = "CUNIDDMEDDA1"},
        unidadeExigida("CUNIDDMEDDA1", "Unidade (Final)", finalDada, "QCONCNFINAL"),

        {.tabela = "AGUATRATM",
         .coluna = "DTRATM",
         .janela = kTratamentos,
         .rotulo = "Descrição",
         .controle = "txtDTRATM",
         .tipo = Tipo::Texto,
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Descrição da Unidade de Tratamento.",
         .aplica = tratamentoProprio},
        // The treatment's place in the discharge's sequence, typed while the row is included (it
        // is part of the row's key).
        {.tabela = "AGUATRATM",
         .coluna = "NSEQNCTRATM",
         .janela = kTratamentos,
         .rotulo = "SEQ",
         .controle = "TXTNSEQNCTRATM",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento obrigatório da seqüência do tratamento",
         .minimo = 0,
         .maximo = 99,
         .mFaixa = "Seqüência do tratamento inválida. Valor tem de ser inferior a 100",
         .zeroRecusado = true,
         .mZero = "A seqüência do tratamento não pode ser zero ",
         .vazioZero = true},
        {.tabela = "AGUATRATM",
         .coluna = "SREPTCTRATM",
         .janela = kTratamentos,
         .rotulo = "R",
         .controle = "TXTSREPTCTRATM",
         .tipo = Tipo::Lista,
         .mFaixa = "Preenchimento inválido. Utilize R ou deixe em branco",
         .valores = "R"},
    };
    return lista;
}

} // namespace caixas
