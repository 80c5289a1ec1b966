#include "core/caixas.h"

#include "core/regras_despejo.h"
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
    const double codigo = numero(linha, "NPROCS");
    return codigo > 999000 && codigo < 999900;
}

bool parametroProprio(const Campo& linha) {
    return numero(linha, "NPOLNT") > 900;
}

bool tratamentoProprio(const Campo& linha) {
    return numero(linha, "NTRATM") > 900;
}

// "nn/ddd" (the pattern itself is the box's type, "00" releases or "000" days its zero): releases 1
// to 99, days 1 to 365.
std::optional<QString> periodicidade(const QString& texto, const Campo&) {
    const auto p = regras_despejo::Ler_Periodicidade(texto.trimmed());
    if (p && (p->first < 1 || p->first > 99 || p->second < 1 || p->second > 365))
        return QString::fromUtf8(regras_despejo::kFormatoPeriodo);
    return std::nullopt;
}

// Only the final disposals that take a complement take one.
std::optional<QString> complemento(const QString&, const Campo& linha) {
    if (regras_despejo::Disposicao_Com_Complemento(numero(linha, "NDISPSFINAL"))) return std::nullopt;
    return QString::fromUtf8(regras_despejo::kSemComplemento);
}

} // namespace

// The water windows: the balance, the discharges, their parameters and their treatments. The
// discharge window's rules between its boxes stay in core/regras_despejo, which reads these.
const QList<Caixa>& Caixas_Agua() {
    static const QList<Caixa> lista = {
        {.tabela = "AGUABALNCHIDRC",
         .coluna = "QCONSMMEDIA",
         .janela = kBalanco,
         .rotulo = "Vazão Média (m³/dia)",
         .controle = "txtqmedia",
         .minimo = 0,
         .maximo = 99999999.99,
         .decimais = 15,
         .mFaixa = "Vazão Média Incorreta. Vazão Máxima Permitida: 99999999,99",
         .aplica = linhaDigitada},
        {.tabela = "AGUABALNCCOMPM",
         .coluna = "DHIDRCCOMPM",
         .janela = kBalanco,
         .rotulo = "Descrição",
         .controle = "Cmbdhidrccompm",
         .tipo = Tipo::Texto,
         .maximo = 30,
         .mFaixa = "Preenchimento Incorreto. Descrição não pode ter mais de 30 caracteres."},

        {.tabela = "AGUA",
         .coluna = "DDESPJ",
         .janela = kDespejos,
         .rotulo = "Descrição",
         .controle = "txtdprocs",
         .tipo = Tipo::Texto,
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento obrigatório da descrição de Despejo",
         .aplica = despejoProprio},
        {.tabela = "AGUA",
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
         .vazioZero = true},
        {.tabela = "AGUA",
         .coluna = "IMETDOVAZAO",
         .janela = kDespejos,
         .rotulo = "met",
         .controle = "txtimetdovazao",
         .tipo = Tipo::Lista,
         .mFaixa = "Preenchimento inválido. Utilize: R, V, E, C, O, L ou T",
         .valores = "R|V|E|C|O|L|T"},
        {.tabela = "AGUA",
         .coluna = "NPERDCLANCMDIA",
         .janela = kDespejos,
         .rotulo = "peri.",
         .controle = "txtnperdclancmdia",
         .tipo = Tipo::Periodo,
         .mFaixa = regras_despejo::kFormatoPeriodo,
         .zeroRecusado = true,
         .mZero = regras_despejo::kPeriodoZero,
         .conferir = periodicidade,
         .zeroSemIcone = true},
        {.tabela = "AGUA",
         .coluna = "QDESCT",
         .janela = kDespejos,
         .rotulo = "Vol. (m³)",
         .controle = "txtqdesct",
         .minimo = 0,
         .maximo = 999.999,
         .decimais = 6,
         .mFaixa = "Vazão Descontínua Incorreta. (Vazão Descontínua Máxima Permitida: 999,999)",
         .zeroRecusado = true,
         .mZero = "Vazão Descontínua não pode ser zero",
         .vazioZero = true},
        {.tabela = "AGUA",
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
         .vazioZero = true},
        {.tabela = "AGUA",
         .coluna = "DDISPSFINALCOMPM",
         .janela = kDespejos,
         .rotulo = "Complemento",
         .controle = "txtddispsfinalcompm",
         .tipo = Tipo::Texto,
         .conferir = complemento},
        {.tabela = "AGUA",
         .coluna = "QVAZAORECRC",
         .janela = kDespejos,
         .rotulo = "Recirc.(m³/d)",
         .controle = "txtqvazaorecrc",
         .minimo = 0,
         .maximo = 99999.999,
         .decimais = 8,
         .mFaixa = "Vazão Recirculatória Incorreta. (Vazão Recirculatória Máxima Permitida: 99999,999)",
         .vazioZero = true},

        {.tabela = "AGUAPOLNT",
         .coluna = "DPOLNT",
         .janela = kParametros,
         .rotulo = "Descrição",
         .controle = "txtdpolntresmd",
         .tipo = Tipo::Texto,
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento obrigatório da descrição do poluente",
         .aplica = parametroProprio},
        {.tabela = "AGUAPOLNT",
         .coluna = "QCONCNBRUTA",
         .janela = kParametros,
         .rotulo = "Concentração (Bruto)",
         .controle = "txtqconcnbruta",
         .minimo = 0,
         .maximo = 99999.999,
         .decimais = 8,
         .mFaixa = "Concentração Bruta Inválida. Valor tem de ser inferior a 100000",
         .vazioZero = true},
        {.tabela = "AGUAPOLNT",
         .coluna = "QCONCNFINAL",
         .janela = kParametros,
         .rotulo = "Concentração (Final)",
         .controle = "TXTQCONCNFINAL",
         .minimo = 0,
         .maximo = 99999.999,
         .decimais = 8,
         .mFaixa = "Concentração Final Inválida. Valor tem de ser inferior a 100000",
         .vazioZero = true},

        {.tabela = "AGUATRATM",
         .coluna = "DTRATM",
         .janela = kTratamentos,
         .rotulo = "Descrição",
         .controle = "txtDTRATM",
         .tipo = Tipo::Texto,
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Descrição da Unidade de Tratamento.",
         .aplica = tratamentoProprio},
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
