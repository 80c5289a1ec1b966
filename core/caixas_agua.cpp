#include "core/caixas.h"

#include "core/caixas_balanco.h"
#include "core/conversao.h"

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
// disposals that take it, its exponent only with the flow. Rules between boxes: judged where the
// row is given (the window's "OK", the judge, the import), not while the box alone is checked.
std::optional<QString> q710(const QString&, const Campo& linha) {
    if (!linha || regras_despejo::Disposicao_Com_Q710(numero(linha, "NDISPSFINAL"))) return std::nullopt;
    return QString::fromUtf8(regras_despejo::kQ710SemDisposicao);
}
std::optional<QString> expoenteQ710(const QString&, const Campo& linha) {
    if (!linha || derivados::Mostrado(linha("QQ710"))) return std::nullopt;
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
// Every row's disposal but the one the registration's box holds (the sanitary sewage's).
bool disposicaoDaJanela(const Campo& linha) {
    const Caixa& esgoto = Disposicao_Do_Esgoto();
    return !esgoto.aplica(linha);
}
bool disposicaoComComplemento(const Campo& linha) {
    return regras_despejo::Disposicao_Com_Complemento(numero(linha, "NDISPSFINAL"));
}
// The recirculated flow within the continuous and the discontinuous flows of the row (where the
// row is given).
std::optional<QString> recirculacaoCabe(const QString&, const Campo& linha) {
    if (!linha || derivados::Recirculacao_Cabe(derivados::Vazoes_Do_Despejo(linha))) return std::nullopt;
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

// A unit the window lists for the parameter (derivados::Unidade_Listada), with the conversion its
// loads are computed with: a row of the units' dictionary of the reference database without its
// factor or exponent (a heading) cannot convert. The final unit of the parameters 100 to 103, whose
// loads are not computed, needs none.
std::optional<QString> unidadeDaJanela(const QString& texto, const Campo& linha, bool final_) {
    const std::optional<double> n = Numero_Decimal(texto);
    if (!n || !linha) return std::nullopt;
    const double npolnt = numero(linha, "NPOLNT");
    if (!derivados::Unidade_Listada(qint64(npolnt), vtq::Value(*n)))
        return QStringLiteral("Unidade que esta janela não lista para o parâmetro. Escolha a unidade na lista");
    if (final_ && npolnt >= 100 && npolnt <= 103) return std::nullopt;
    dao::Database* banco = Banco_De_Referencia();
    if (!banco) return std::nullopt;
    dao::Recordset rs =
        banco->OpenRecordset(QStringLiteral("SELECT NCONVRMULTP, NEXPNT FROM DICNRUNIDDMEDDA WHERE CUNIDDMEDDA = ?"),
                             {vtq::Value(qint64(*n))}, dao::dbOpenSnapshot);
    const bool semConversao = !rs.EOF_() && (rs.Fields(0).isEmptyOrNull() || rs.Fields(1).isEmptyOrNull());
    rs.Close();
    if (semConversao)
        return QStringLiteral("Unidade sem conversão para o cálculo das cargas. Escolha a unidade na lista");
    return std::nullopt;
}
std::optional<QString> unidadeBrutaDaJanela(const QString& texto, const Campo& linha) {
    return unidadeDaJanela(texto, linha, false);
}
std::optional<QString> unidadeFinalDaJanela(const QString& texto, const Campo& linha) {
    return unidadeDaJanela(texto, linha, true);
}

// A unit code (CUNIDDMEDDA, four digits): none, or a code a unit table can hold, one the window
// lists for the parameter and can convert: a rule that reads the row's parameter.
Caixa unidade(const char* coluna, const char* rotulo, const char* controle) {
    return {.tabela = "AGUAPOLNT",
            .coluna = coluna,
            .janela = kParametros,
            .rotulo = rotulo,
            .controle = controle,
            .minimo = 1,
            .maximo = 9999,
            .mFaixa = "Unidade não Cadastrada",
            .conferir = qstrcmp(coluna, "CUNIDDMEDDA1") == 0 ? unidadeFinalDaJanela : unidadeBrutaDaJanela,
            .regraDe = "NPOLNT",
            // The unit list, whose pick writes the code of the concentration it was opened for.
            .outros = *controle ? "lstUnid" : nullptr};
}

// The unit a concentration given needs: the unit's own declaration (which judges, before, the unit
// given), required while the concentration is given.
Caixa unidadeExigida(const char* coluna, const char* rotulo, bool (*exigida)(const Campo&), const char* de) {
    Caixa c = unidade(coluna, rotulo, "");
    c.conferir = nullptr;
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
                                 .maximo = 99999.99999999,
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
        // The final disposal, picked from the window's list, which writes its code into the box (a
        // code the agency's tables may hold beyond the list kept as it is); the sanitary sewage's is
        // the registration's box (Disposicao_Do_Esgoto), which the window leaves to it.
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
         .aplica = disposicaoDaJanela,
         .outros = "cboddispsresmdfinal"},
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
         .maximo = 99999.9999,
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
         .maximo = 99999.99999999,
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
         .maximo = 99999.99999999,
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
         .maximo = 99999.99999999,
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
         .maximo = 99999.99999999,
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

namespace {

const QString kVazaoMedia = QStringLiteral("\"Vazão Média (m³/dia)\"");

// A balance line as its window captions it: the row's label, with its group's heading where the
// label repeats ("Outros", "Sanitário", ...).
QString linhaDoBalanco(int codigo) {
    static const QHash<int, const char*> rotulos{{1, "\"Rede Pública\""},
                                                 {2, "\"Rio\" de \"Águas Superficiais\""},
                                                 {3, "\"Lagoa\" de \"Águas Superficiais\""},
                                                 {4, "\"Outros\" de \"Águas Superficiais\""},
                                                 {5, "\"Poço Profundo\""},
                                                 {6, "\"Poço Freático\""},
                                                 {7, "\"Outros\" de \"Águas Subterrâneas\""},
                                                 {31, "\"Sanitário\" de \"USO\""},
                                                 {32, "\"Industrial\" de \"USO\""},
                                                 {33, "\"Outros\" de \"USO\""},
                                                 {51, "\"Incorporação de Água ao Produto\""},
                                                 {52, "\"Perdas (evaporação, irrigação etc)\""},
                                                 {61, "\"Sanitário\" de \"EFLUENTE\""},
                                                 {62, "\"Industrial\" de \"EFLUENTE\""},
                                                 {63, "\"Outros\" de \"EFLUENTE\""}};
    return QString::fromUtf8(rotulos.value(codigo, ""));
}

QString naJanela() {
    return QStringLiteral("Na janela \"%1\", ").arg(QString::fromUtf8(kBalanco));
}
QString abrirBalanco(const QString& fazer) {
    return QStringLiteral(" Abra a janela \"%1\": ela já vem em alteração; %2 e confirme com \"OK\".")
        .arg(QString::fromUtf8(kBalanco), fazer);
}

// The lines a rule reads, as its declaration lists them.
QList<int> linhasDe(const RegraDoBalanco& r) {
    QList<int> l;
    for (const QString& c : QString::fromLatin1(r.linhas).split(QLatin1Char('|')))
        l << c.toInt();
    return l;
}

double valor(const LinhasDoBalanco& l, int linha) {
    return l.vazao(linha).value_or(0);
}
// A description of blanks is none: the transfer file carries it as Null.
QString descricao(const LinhasDoBalanco& l, int linha) {
    const QString t = l.complemento(linha);
    return Texto_Em_Branco(t) ? QString() : t.trimmed();
}
// A group's total as its total box shows it, to the cent.
double total(const LinhasDoBalanco& l, const QList<int>& linhas) {
    QList<double> v;
    for (int c : linhas)
        v << valor(l, c);
    return Valor_Numerico(derivados::Total_Do_Balanco(v)).toDouble();
}
FalhaDoBalanco falha(const RegraDoBalanco& r, int linha, bool complemento, const QString& recusa) {
    return {&r, QString::fromUtf8(r.mensagem), linha, complemento, false, recusa};
}

QList<FalhaDoBalanco> incorporacaoNoUso(const RegraDoBalanco& r, const LinhasDoBalanco& l) {
    if (valor(l, 51) <= valor(l, 32)) return {};
    return {falha(r, 51, false,
                  naJanela() +
                      QStringLiteral("a %1 da linha %2 (%3) é maior que a da linha %4 (%5); não pode ser maior.")
                          .arg(kVazaoMedia, linhaDoBalanco(51), rt::Str(vtq::Value(valor(l, 51))), linhaDoBalanco(32),
                               rt::Str(vtq::Value(valor(l, 32)))) +
                      abrirBalanco(QStringLiteral("diminua a incorporação ou aumente o uso industrial")))};
}

QList<FalhaDoBalanco> descricaoSemVazao(const RegraDoBalanco& r, const LinhasDoBalanco& l) {
    QList<FalhaDoBalanco> f;
    for (int c : linhasDe(r))
        if (!descricao(l, c).isEmpty() && !l.vazao(c))
            f << falha(r, c, false,
                       naJanela() + QStringLiteral("a linha %1 tem a \"Descrição\" \"%2\" e a %3 vazia.")
                                        .arg(linhaDoBalanco(c), descricao(l, c), kVazaoMedia) +
                           abrirBalanco(QStringLiteral("preencha a %1 dessa linha (ou apague a \"Descrição\")")
                                            .arg(kVazaoMedia)));
    return f;
}

QList<FalhaDoBalanco> vazaoSemDescricao(const RegraDoBalanco& r, const LinhasDoBalanco& l) {
    QList<FalhaDoBalanco> f;
    for (int c : linhasDe(r))
        if (descricao(l, c).isEmpty() && l.vazao(c))
            f << falha(r, c, true,
                       naJanela() + QStringLiteral("a linha %1 tem a %2 (%3) sem a \"Descrição\".")
                                        .arg(linhaDoBalanco(c), kVazaoMedia, rt::Str(vtq::Value(valor(l, c)))) +
                           abrirBalanco(QStringLiteral("escreva a \"Descrição\" dessa linha, ao lado do "
                                                       "seu nome (ou apague a vazão)")));
    return f;
}

QList<FalhaDoBalanco> captacao(const RegraDoBalanco& r, const LinhasDoBalanco& l) {
    if (total(l, linhasDe(r)) != 0) return {};
    return {falha(r, 1, false,
                  naJanela() +
                      QStringLiteral("o \"Total Captado\" é zero: nenhuma linha de \"CAPTAÇÃO\" tem vazão.") +
                      abrirBalanco(QStringLiteral("preencha a %1 das linhas de \"CAPTAÇÃO\"").arg(kVazaoMedia)))};
}

QList<FalhaDoBalanco> uso(const RegraDoBalanco& r, const LinhasDoBalanco& l) {
    for (int c : linhasDe(r))
        if (valor(l, c) != 0) return {};
    return {falha(r, 0, false,
                  naJanela() +
                      QStringLiteral("nenhuma linha de \"USO\", nem a incorporação ou as perdas, tem vazão.") +
                      abrirBalanco(QStringLiteral("preencha a %1 das linhas de \"USO\"").arg(kVazaoMedia)))};
}

QList<FalhaDoBalanco> efluente(const RegraDoBalanco& r, const LinhasDoBalanco& l) {
    if (total(l, linhasDe(r)) != 0) return {};
    return {falha(r, 0, false,
                  naJanela() +
                      QStringLiteral("o \"Total de Efluentes\" é zero: nenhuma linha de \"EFLUENTE\" tem vazão.") +
                      abrirBalanco(QStringLiteral("preencha a %1 das linhas de \"EFLUENTE\"").arg(kVazaoMedia)))};
}

// The totals as the window shows them (derivados::Conferir_Balanco), a line the memorial lacks 0.
derivados::Balanco totais(const LinhasDoBalanco& l) {
    return derivados::Conferir_Balanco([&](int linha) { return valor(l, linha); });
}

QList<FalhaDoBalanco> usoIgualAoCaptado(const RegraDoBalanco& r, const LinhasDoBalanco& l) {
    const derivados::Balanco b = totais(l);
    if (!b.usoDifere) return {};
    return {falha(r, 32, false,
                  QStringLiteral("O \"Total de Uso\" (%1) da janela \"%2\" difere do \"Total Captado\" (%3). Abra "
                                 "a janela \"%2\": ela já vem em alteração; iguale os dois totais e confirme com "
                                 "\"OK\".")
                      .arg(rt::Str(vtq::Value(b.uso)), QString::fromUtf8(kBalanco), rt::Str(vtq::Value(b.captado))))};
}

// The outflow against the captured total: less is refused, more is asked.
QList<FalhaDoBalanco> saidaIgualAoCaptado(const RegraDoBalanco& r, const LinhasDoBalanco& l) {
    const derivados::Balanco b = totais(l);
    if (b.saidaComparada > 0) return {{&r, derivados::Saida_Maior(b), 51, false, true, QString()}};
    if (b.saidaComparada == 0) return {};
    return {{&r, derivados::Saida_Menor(b), 51, false, false,
             QStringLiteral("Na janela \"%1\", a soma do \"Total de Efluentes\" com as perdas e a incorporação "
                            "(%2) é menor que o \"Total Captado\" (%3); deve ser igual. Abra a janela \"%1\": ela "
                            "já vem em alteração; corrija os efluentes, as perdas ou a incorporação e confirme com "
                            "\"OK\".")
                 .arg(QString::fromUtf8(kBalanco), rt::Str(vtq::Value(b.saida)), rt::Str(vtq::Value(b.captado)))}};
}

} // namespace

// The balance's rules over its lines, in the window's order. The lines that take a description
// are the surface captures, the other underground capture, the other use and the other effluent.
const QList<RegraDoBalanco>& Regras_Do_Balanco() {
    static const QList<RegraDoBalanco> regras = {
        {1, kBalanco, "AGUABALNCHIDRC", "QCONSMMEDIA", "51|32", false,
         "Preenchimento Incorreto da Vazão Média da Incorporação de Água. Tem de ser menor que a Vazão Média "
         "de Uso Industrial",
         incorporacaoNoUso},
        // A line's description needs its mean flow; then a line's mean flow needs its description.
        {2, kBalanco, "AGUABALNCHIDRC", "QCONSMMEDIA", "2|3|4|7|33|63", true, "Preenchimento Obrigatório da Vazão",
         descricaoSemVazao},
        {3, kBalanco, "AGUABALNCCOMPM", "DHIDRCCOMPM", "2|3|4|7", true, "Informar a Captação", vazaoSemDescricao},
        {3, kBalanco, "AGUABALNCCOMPM", "DHIDRCCOMPM", "33", true, "Informar o Uso", vazaoSemDescricao},
        {3, kBalanco, "AGUABALNCCOMPM", "DHIDRCCOMPM", "63", true, "Informar o Efluente", vazaoSemDescricao},
        {4, kBalanco, "AGUABALNCHIDRC", "QCONSMMEDIA", "1|2|3|4|5|6|7", false, "Preencher Dados de Captação",
         captacao},
        {5, kBalanco, "AGUABALNCHIDRC", "QCONSMMEDIA", "31|32|33|51|52", false, "Preencher Dados de Uso", uso},
        {6, kBalanco, "AGUABALNCHIDRC", "QCONSMMEDIA", "61|62|63", false, "Preencher Dados de Efluente", efluente},
        // The captured total equals the use to the cent.
        {7, kBalanco, "AGUABALNCHIDRC", "QCONSMMEDIA", "31|32|33|1|2|3|4|5|6|7", false,
         "Preenchimento Incorreto. Total de Uso Difere do Total Captado", usoIgualAoCaptado},
        // The effluents, incorporation and losses against the captured total as the boxes show it.
        {8, kBalanco, "AGUABALNCHIDRC", "QCONSMMEDIA", "61|62|63|51|52|1|2|3|4|5|6|7", false, nullptr,
         saidaIgualAoCaptado},
    };
    return regras;
}

QList<FalhaDoBalanco> Falhas_Do_Balanco(const LinhasDoBalanco& linhas) {
    QList<FalhaDoBalanco> f;
    for (const RegraDoBalanco& r : Regras_Do_Balanco())
        f << r.conferir(r, linhas);
    return f;
}

} // namespace caixas
