/*
 * Builds the table of input rules for the air pollution sources window: one entry per check on a
 * database column, holding its limits, decimals and the message shown for each kind of failure.
 * The rules are plain data, and nothing here runs a check. Where a rule depends on the rest of the
 * row, the entry carries one of the small predicates below as `aplica`, which takes the row
 * through a `Campo` accessor and answers from other columns. The list is built once, passed
 * through `Com_Incorreto`, and shared by reference from then on.
 */
#include "core/caixas.h"

#include "core/proprios.h"
namespace caixas {

namespace {

// Every entry carries this as its `janela`, so a change to the text reaches the whole list at
// once. Like `kIncorreto`, it points to a string literal, which lives as long as the program and
// so outlasts the static list.
constexpr const char* kJanela = "Fontes de Poluição do Ar";
// The general range message, for entries whose limit has no wording of its own. Entries with a
// specific message spell the limit out in the text, so a change to `maximo` there means changing
// the message too: 31999 goes with "inferior a 32000".
constexpr const char* kIncorreto = "Preenchimento Incorreto";

// A stack's height, area and receptor distance are the user's, except on stack 999 (a memorial
// without stacks), which takes them empty.
bool chamineDoUsuario(const Campo& linha) {
    // Decides whether height, area and receptor distance are demanded. Temperature, flow and
    // oxygen content do not use it, so their limits are set without regard to the stack number.
    const vtq::Value n = linha("NCHAMNIDENT");
    // A row with no stack number yet counts as the user's, so its measures are still demanded. The
    // empty test comes first, so only a filled number is converted. Stack 12 gives true, 999 gives
    // false, empty gives true.
    return n.isEmptyOrNull() || n.toLongLong() != 999;
}

// A source's capacity and its unit go together: either one stored asks for the other.
bool temCapacidade(const Campo& linha) {
    // Used by the unit's entry, not the capacity's: a row with capacity 50 and no unit makes this
    // true, and the unit becomes mandatory. It asks only whether something is stored, leaving the
    // limits to the capacity's own entry.
    return !linha("QCAPCD").isEmptyOrNull();
}
// The mirror of `temCapacidade`, used by the second `QCAPCD` entry: a unit without a capacity
// makes the capacity mandatory. With both columns empty neither predicate holds, so the pair may
// be left blank together.
bool temUnidade(const Campo& linha) {
    return !linha("CUNIDDMEDDA").isEmptyOrNull();
}

// An own process (proprios::kProcessos) has the description the user typed; a dictionary
// process stores none.
bool processoProprio(const Campo& linha) {
    // Read from the same row as `DPROCS`, the description whose entry this predicate governs.
    const vtq::Value n = linha("NPROCS");
    // A row without a process number gives false, so no description is demanded until a process is
    // chosen. The empty test also keeps an empty value from being converted and looked up as if it
    // were a number.
    return !n.isEmptyOrNull() && proprios::kProcessos.contem(n.toDouble());
}

} // namespace

// "Fontes de Poluição do Ar" (frmFontesPolucAr): the stack's measures, the process's quantities
// and period, the control equipment's quantity and repetition, in the order the window checks
// them. A box takes the decimals its window's box first let one type (",1234567" in a box of 8
// characters); the box is as wide as the widest value its rule takes (Alargar).
const QList<Caixa>& Caixas_Ar() {
    // Entry order matters, so a new rule goes where the window would check it. Table and column do
    // not identify an entry: `QCAPCD` appears twice. The first entry holds the real limits and
    // refuses zero but allows empty; the second only demands a value when a unit is stored, and
    // its range of -1e300 to 1e300 keeps it from repeating the range check. Height and area give
    // `mZero` the same text as `mObrigatorio`, because an empty box is stored as 0 and both cases
    // mean "not filled in". Designated initializers must follow the declaration order of `Caixa`'s
    // fields.
    static const QList<Caixa> lista = Com_Incorreto({
        // The stack (ARCHAMN). Empty height and area are stored 0, shown empty.
        {.tabela = "ARCHAMN",
         .coluna = "QTEMPR",
         .janela = kJanela,
         .rotulo = "Temperatura (°C)",
         .controle = "txtqTempr",
         .maximo = 999,
         .mFaixa = kIncorreto},
        {.tabela = "ARCHAMN",
         .coluna = "QVAZAO",
         .janela = kJanela,
         .rotulo = "Vazão (Nm³/h)",
         .controle = "txtqvazao",
         .maximo = 999999,
         .mFaixa = kIncorreto},
        {.tabela = "ARCHAMN",
         .coluna = "QTEOROXIGN",
         .janela = kJanela,
         .rotulo = "Teor de Oxigênio (%)",
         .controle = "txtqTeorOxign",
         .maximo = 99.9,
         .decimais = 3,
         .mFaixa = "Teor de Oxigênio Não Pode Ser Superior a 99,9"},
        {.tabela = "ARCHAMN",
         .coluna = "QALTRA",
         .janela = kJanela,
         .rotulo = "Altura (m)",
         .controle = "txtqAltra",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Altura.",
         .maximo = 999,
         .mFaixa = kIncorreto,
         .zeroRecusado = true,
         .mZero = "Preenchimento Obrigatório da Altura.",
         .vazioZero = true,
         .aplica = chamineDoUsuario},
        {.tabela = "ARCHAMN",
         .coluna = "QAREA",
         .janela = kJanela,
         .rotulo = "Área Interna (m²)",
         .controle = "txtqArea",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Área Interna.",
         .maximo = 99.999,
         .decimais = 5,
         .mFaixa = "Preenchimento Incorreto da Área Interna - Valor deve ser inferior a 100",
         .zeroRecusado = true,
         .mZero = "Preenchimento Obrigatório da Área Interna.",
         .vazioZero = true,
         .aplica = chamineDoUsuario},
        {.tabela = "ARCHAMN",
         .coluna = "QDISTNRECPT",
         .janela = kJanela,
         .rotulo = "Dist. Receptor (km)",
         .controle = "txtqDistnRecpt",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Distância Receptor",
         .maximo = 99.9,
         .decimais = 3,
         .mFaixa = "Preenchimento Incorreto da Distância do Receptor - Valor deve ser inferior a 100",
         .zeroRecusado = true,
         .mZero = "Distância Receptor não deve ser zero.",
         .aplica = chamineDoUsuario},

        // The process (AR). An empty sulphur content is stored 0, shown empty.
        {.tabela = "AR",
         .coluna = "QCAPCD",
         .janela = kJanela,
         .rotulo = "Capac.",
         .controle = "txtqCapcdFonte",
         .maximo = 99999998,
         .decimais = 7,
         .mFaixa = "Preenchimento Incorreto da Capacidade (deve ser inferior a 99999999)",
         .zeroRecusado = true,
         .mZero = "Capacidade da Fonte não pode ser zero"},
        // The capacity's unit, picked from a list, and the capacity a unit asks for.
        {.tabela = "AR",
         .coluna = "CUNIDDMEDDA",
         .janela = kJanela,
         .rotulo = "Unidade",
         .controle = "",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Unidade da Capacidade da Fonte",
         .maximo = 2147483647,
         .mFaixa = kIncorreto,
         .aplica = temCapacidade},
        {.tabela = "AR",
         .coluna = "QCAPCD",
         .janela = kJanela,
         .rotulo = "Capac.",
         .controle = "",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Capacidade da Fonte",
         .minimo = -1e300,
         .maximo = 1e300,
         .decimais = 15,
         .mFaixa = "Preenchimento Incorreto da Capacidade (deve ser inferior a 99999999)",
         .aplica = temUnidade},
        {.tabela = "AR",
         .coluna = "QFONTE",
         .janela = kJanela,
         .rotulo = "Qtde.",
         .controle = "txtqFonte",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Quantidade da Fonte",
         .maximo = 31999,
         .mFaixa = "Quantidade Inválida. Deve ser inferior a 32000",
         .zeroRecusado = true,
         .mZero = "Quantidade da Fonte não pode ser zero"},
        {.tabela = "AR",
         .coluna = "QMATRIPRIMA",
         .janela = kJanela,
         .rotulo = "Qtd.ano",
         .controle = "txtqMatriPrima",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Quantidade do Material",
         .maximo = 99999999.99,
         .decimais = 10,
         .mFaixa = "Quantidade Inválida. Deve ser inferior a 100000000",
         .zeroRecusado = true,
         .mZero = "Quantidade do Material não pode ser zero"},
        {.tabela = "AR",
         .coluna = "QTEORS",
         .janela = kJanela,
         .rotulo = "Teor de Enxofre (%)",
         .controle = "txtqTeorS",
         .maximo = 9.9,
         .decimais = 2,
         .mFaixa = "Teor de Enxofre Inválido. Valor tem de ser inferior a 10",
         .vazioZero = true},
        {.tabela = "AR",
         .coluna = "QHORADIA",
         .janela = kJanela,
         .rotulo = "Horas/Dia",
         .controle = "txtqPerdoFuncmHora",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Quantidade de Horas por Dia",
         .maximo = 24,
         .mFaixa = kIncorreto,
         .zeroRecusado = true,
         .mZero = "Número de horas por dia no período de funcionamento não pode ser zero"},
        {.tabela = "AR",
         .coluna = "QDIAANO",
         .janela = kJanela,
         .rotulo = "Dias/Ano",
         .controle = "txtqPerdoFuncmDia",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Quantidade de Dias por Ano",
         .maximo = 366,
         .mFaixa = kIncorreto,
         .zeroRecusado = true,
         .mZero = "Número de dias por ano no periodo de funcionamento não pode ser zero"},
        {.tabela = "AR",
         .coluna = "DPROCS",
         .janela = kJanela,
         .rotulo = "Processo",
         .controle = "txtdprocs",
         .tipo = Tipo::Texto,
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Descrição do Processo",
         .maximo = 100,
         .mFaixa = kIncorreto,
         .aplica = processoProprio},

        // The control equipment (ARECP).
        {.tabela = "ARECP",
         .coluna = "NSEQNCECP",
         .janela = kJanela,
         .rotulo = "Seq.",
         .controle = "txtnSeqncECP",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Sequência do ECP",
         .maximo = 9,
         .mFaixa = kIncorreto},
        {.tabela = "ARECP",
         .coluna = "QECP",
         .janela = kJanela,
         .rotulo = "Qtde.",
         .controle = "txtqECP",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Quantidade de ECP",
         .maximo = 9999,
         .mFaixa = kIncorreto,
         .zeroRecusado = true,
         .mZero = "Quantidade de ECP não deve ser zero"},
        {.tabela = "ARECP",
         .coluna = "SREPTCECP",
         .janela = kJanela,
         .rotulo = "R",
         .controle = "txtsRecptECP",
         .tipo = Tipo::Lista,
         .mFaixa = "Repetição do ECP deve ser 'R' ou deixada em branco",
         .valores = "R"},
    });
    // The function-local static is built on the first call, and C++ makes that initialization
    // happen once even if several threads arrive together. Callers get a reference to the same
    // const list each time, so they may keep it during the run but cannot adjust a rule for one
    // row; row-dependent behaviour belongs in an `aplica` predicate.
    return lista;
}

} // namespace caixas
