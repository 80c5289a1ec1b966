#include "core/caixas.h"

#include "core/conversao.h"

#include "core/proprios.h"
namespace caixas {

namespace {

constexpr const char* kJanela = "Combustível";
constexpr const char* kSemCombustivel = "Preenchimento Obrigatório do Combustível";

// An own fuel (proprios::kCombustiveis) has the description the user typed; a dictionary fuel stores none.
bool combustivelProprio(const Campo& linha) {
    const vtq::Value n = linha("NCOMBS");
    return !n.isEmptyOrNull() && proprios::kCombustiveis.contem(n.toDouble());
}

// A tank is stored with its position; the other forms have none to pick. The tanks are the storage
// types of kind 1 in the agency's dictionary (DICNRESTCG, which an import keeps as it is): 1 metal,
// 2 fibreglass, 3 masonry or concrete. Judged without a database at hand, as the import judges a file.
bool tanque(const Campo& linha) {
    const vtq::Value tipo = linha("CESTCG");
    if (tipo.isEmptyOrNull()) return false;
    const double c = tipo.toDouble();
    return c >= 1 && c <= 3;
}

// The position is judged on a tank, and wherever a row holds one: a letter no window writes is
// shown as none.
bool comPosicao(const Campo& linha) {
    const vtq::Value p = linha("IPOSCAESTCG");
    return tanque(linha) || (!p.isEmptyOrNull() && !Texto_Em_Branco(p.toString()));
}

// Natural gas (the dictionary's fuel 42) is piped: it has no storage form.
bool gasNatural(const Campo& linha) {
    const vtq::Value n = linha("NCOMBS");
    return !n.isEmptyOrNull() && n.toDouble() == 42;
}
bool armazenado(const Campo& linha) {
    return !gasNatural(linha);
}

} // namespace

// The fuels' list (frmCombustivelConsl), its fuels above and the storage forms of the one selected
// below: every fuel but natural gas has a storage form; natural gas has none.
const QList<RegraDasLinhas>& Linhas_Combustiveis() {
    static const QList<RegraDasLinhas> lista = {
        {.tabela = "COMBS",
         .filhas = "COMBSESTCG",
         .chave = "NCOMBS|NCOMBSIDENT",
         .janela = kJanela,
         .rotulo = "Formas de Estocagem",
         .mensagem = "Preenchimento Obrigatório da Estocagem.",
         .icone = ui::vbInformation,
         .minimo = 1,
         .aplica = armazenado},
        {.tabela = "COMBS",
         .filhas = "COMBSESTCG",
         .chave = "NCOMBS|NCOMBSIDENT",
         .janela = kJanela,
         .rotulo = "Formas de Estocagem",
         .mensagem = "Para Gás Natural não é preenchida a forma de estocagem",
         .icone = ui::vbOKOnly,
         .tituloDoPrograma = true,
         .maximo = 0,
         .aplica = gasNatural},
    };
    return lista;
}

// "Combustível" (frmCombustivel): the fuel's description, sulphur content and quantity, and its
// storage's capacity and position, in the order the window checks them. A box takes the decimals
// its window's box first let one type; the box is as wide as the widest value its rule takes
// (Alargar: "0,02" whole).
const QList<Caixa>& Caixas_Combustiveis() {
    static const QList<Caixa> lista = Com_Incorreto({
        // The fuel (COMBS), picked from the dictionary's list (or an own one): a code its table can
        // hold, shown in a locked box.
        {.tabela = "COMBS",
         .coluna = "NCOMBS",
         .janela = kJanela,
         .rotulo = "Código",
         .controle = "",
         .obrigatorio = true,
         .mObrigatorio = kSemCombustivel,
         .minimo = 1,
         .maximo = 2147483647,
         .mFaixa = kSemCombustivel,
         .outros = "lstdCombs|lstdcombs2"}, // the dictionary's fuels, by description
        {.tabela = "COMBS",
         .coluna = "DCOMBS",
         .janela = kJanela,
         .rotulo = "Descrição",
         .controle = "txtdCombs",
         .tipo = Tipo::Texto,
         .maximo = 60,
         .mFaixa = "Preenchimento Incorreto",
         .aplica = combustivelProprio},
        // Below 10, with 2 decimals (",12"): up to 9,99.
        {.tabela = "COMBS",
         .coluna = "PTEORENXFR",
         .janela = kJanela,
         .rotulo = "Teor S %",
         .controle = "txtpTeorEnxfr",
         .maximo = 9.99,
         .decimais = 2,
         .mFaixa = "Teor de Enxofre Inválido. Valor tem de ser inferior a 10"},
        // Up to 99999999,99, with 10 decimals (",1234567890").
        {.tabela = "COMBS",
         .coluna = "QCOMBS",
         .janela = kJanela,
         .rotulo = "Qtde. Média Ano",
         .controle = "txtqCombs",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Quantidade",
         .maximo = 99999999.99,
         .decimais = 10,
         .mFaixa = "Quantidade de Combustível Não Pode Ser Superior a 99999999,99",
         .zeroRecusado = true,
         .mZero = "Preenchimento Obrigatório da Quantidade"},
        // The unit picked from its list: a code a unit's table can hold.
        {.tabela = "COMBS",
         .coluna = "CUNIDDMEDDA",
         .janela = kJanela,
         .rotulo = "Unidade",
         .controle = "",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Unidade",
         .minimo = 1,
         .maximo = 2147483647,
         .mFaixa = "Preenchimento Obrigatório da Unidade",
         .outros = "lstdUniddMedda"}, // the dictionary's units, by description

        // The storage form (COMBSESTCG).
        {.tabela = "COMBSESTCG",
         .coluna = "QCAPCDNOMNL",
         .janela = kJanela,
         .rotulo = "Capacidade",
         .controle = "txtqCapcdNomnl",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Capacidade Nominal",
         .maximo = 99999999.99,
         .decimais = 10,
         .mFaixa = "Capacidade Não Pode Ser Superior a 99999999,99",
         .zeroRecusado = true,
         .mZero = "Capacidade de Estocagem de Combustível não pode ser zero"},
        {.tabela = "COMBSESTCG",
         .coluna = "IPOSCAESTCG",
         .janela = kJanela,
         .rotulo = "Posição",
         .controle = "",
         .tipo = Tipo::Lista,
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Posição de Estocagem",
         .mFaixa = "Preenchimento Obrigatório da Posição de Estocagem",
         .valores = "A|E|P|S|O",
         .aplica = comPosicao,
         .outros = "cboiPoscaEstcg", // picked from its list by name; a stored one shows "A - AÉREA"
         .mostrados = "Aérea|Enterrada|Apoiada|Semi-Enterrada|Outras"},
        // The capacity's unit picked from its list: a code a unit's table can hold.
        {.tabela = "COMBSESTCG",
         .coluna = "CUNIDDMEDDA",
         .janela = kJanela,
         .rotulo = "Unidade",
         .controle = "",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Unidade de Medida",
         .minimo = 1,
         .maximo = 2147483647,
         .mFaixa = "Preenchimento Obrigatório da Unidade de Medida",
         .outros = "lstdUniddMedda"}, // the dictionary's units, by description
    });
    return lista;
}

} // namespace caixas
