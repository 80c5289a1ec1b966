#include "core/caixas.h"

#include "core/conversao.h"
#include "core/proprios.h"

namespace caixas {

namespace {

constexpr const char* kIncorreto = "Preenchimento Incorreto";
constexpr const char* kMaquinas = "Máquinas e Equipamentos";

// Raw materials and products share their table and their window, captioned by the row's kind.
bool produto(const Campo& linha) {
    return linha("IMATRIPRIMAPRODT").toString() == QLatin1String("P");
}
bool materiaPrima(const Campo& linha) {
    return !produto(linha);
}

// An own item (proprios::kMateriais) has the description the user typed; a dictionary item
// stores none.
bool itemProprio(const Campo& linha) {
    const vtq::Value n = linha("CMATRIPRIMA");
    return !n.isEmptyOrNull() && proprios::kMateriais.contem(n.toDouble());
}
bool materiaPrimaPropria(const Campo& linha) {
    return materiaPrima(linha) && itemProprio(linha);
}
bool produtoProprio(const Campo& linha) {
    return produto(linha) && itemProprio(linha);
}

// An own machine (proprios::kMaquinas) has the description the user typed.
bool maquinaPropria(const Campo& linha) {
    const vtq::Value n = linha("CFONTE");
    return !n.isEmptyOrNull() && proprios::kMaquinas.contem(n.toDouble());
}

// A machine's power and capacity go with their units: a unit's code; 3406 ("N/A") is picked from
// the capacity's list, shown beside a measure and taken; 0 shows as no unit.
constexpr const char* kUnidadeNaoCadastrada = "Unidade não Cadastrada";

bool numeroDado(const vtq::Value& v) {
    if (v.isEmptyOrNull()) return false;
    const std::optional<double> n = v.isNumeric() ? std::optional<double>(v.toDouble()) : Numero_Decimal(v.toString());
    return n && *n != 0;
}
bool comPotencia(const Campo& linha) {
    return numeroDado(linha("QPOTNC"));
}
bool comCapacidade(const Campo& linha) {
    return numeroDado(linha("QCAPCD"));
}

// The unit a power or capacity requires: a code the box shows (a stored 0 shows none).
std::optional<QString> unidadeExigida(const QString& texto, const char* mensagem) {
    const std::optional<double> n = Numero_Decimal(texto);
    if (n && *n == 0) return QString::fromUtf8(mensagem);
    return std::nullopt;
}
constexpr const char* kSemUnidadeDaPotencia = "Preenchimento Obrigatório da Unidade de Medida da Potência";
constexpr const char* kSemUnidadeDaCapacidade = "Preenchimento Obrigatório da Unidade de Medida da Capacidade";
std::optional<QString> unidadeDaPotencia(const QString& texto, const Campo&) {
    return unidadeExigida(texto, kSemUnidadeDaPotencia);
}
std::optional<QString> unidadeDaCapacidade(const QString& texto, const Campo&) {
    return unidadeExigida(texto, kSemUnidadeDaCapacidade);
}

// A measure (the power, the capacity) and its unit: the measure's box, the unit the measure asks
// for, and the unit's code, in the order of the window's boxes. A unit beside no measure is kept as
// it is stored (the window shows it and takes it back); the window drops the unit of a measure left
// empty or 0.
QList<Caixa> medidaComUnidade(const char* coluna, const char* rotulo, const char* controle, const char* mFaixa,
                              const char* colunaUnidade, bool (*comMedida)(const Campo&), const char* mSemUnidade,
                              std::optional<QString> (*unidade)(const QString&, const Campo&),
                              const char* listaDaUnidade) {
    // Up to 99999999, with 7 decimals (",1234567", the decimals of the window's first box of 8).
    const Caixa medida{.tabela = "MAQNAEQUPM",
                       .coluna = coluna,
                       .janela = kMaquinas,
                       .rotulo = rotulo,
                       .controle = controle,
                       .maximo = 99999999,
                       .decimais = 7,
                       .mFaixa = mFaixa};
    // The unit, picked from its list: any code a unit's table may hold, 3406 for none.
    const Caixa codigo{.tabela = "MAQNAEQUPM",
                       .coluna = colunaUnidade,
                       .janela = kMaquinas,
                       .rotulo = "Unidade",
                       .controle = "",
                       .obrigatorio = true,
                       .mObrigatorio = kUnidadeNaoCadastrada,
                       .minimo = 1,
                       .maximo = 2147483647,
                       .mFaixa = kUnidadeNaoCadastrada,
                       .outros = listaDaUnidade}; // the dictionary's units, by description
    // A stored 0 shows as no unit: required as one is.
    Caixa unidadeExigida = codigo;
    unidadeExigida.minimo = 0;
    unidadeExigida.mObrigatorio = mSemUnidade;
    unidadeExigida.aplica = comMedida;
    unidadeExigida.conferir = unidade;
    unidadeExigida.regraDe = coluna;
    return {medida, unidadeExigida, codigo};
}

// The boxes of "Matéria Prima" and of "Produtos" (frmMateriaPrima): the same rules under the
// window's caption for the row's kind.
QList<Caixa> materiais(const char* janela, bool (*doTipo)(const Campo&), bool (*proprio)(const Campo&),
                       const char* mItem) {
    return {
        // The item picked from the dictionary's list (or an own one): a code its table can hold.
        {.tabela = "MATRIPRIMAPRODT",
         .coluna = "CMATRIPRIMA",
         .janela = janela,
         .rotulo = "Código",
         .controle = "",
         .obrigatorio = true,
         .mObrigatorio = mItem,
         .minimo = 1,
         .maximo = 2147483647,
         .mFaixa = mItem,
         .aplica = doTipo,
         .outros = "lstdMatriPrima|lstdMatriPrima2"}, // the dictionary's items, by description
        {.tabela = "MATRIPRIMAPRODT",
         .coluna = "DMATRIPRIMA",
         .janela = janela,
         .rotulo = "Descrição",
         .controle = "txtdMatriPrima",
         .tipo = Tipo::Texto,
         .obrigatorio = true,
         .mObrigatorio = "Descrição da Matéria Prima Não Pode Ser Vazia",
         .maximo = 100,
         .mFaixa = kIncorreto,
         .aplica = proprio},
        // Below 100000000, with 10 decimals (",1234567890"): up to 99999999,9999999, the most a
        // number of 15 significant digits writes.
        {.tabela = "MATRIPRIMAPRODT",
         .coluna = "QMATRIPRIMA",
         .janela = janela,
         .rotulo = "Qt. Média Ano",
         .controle = "txtqMatriPrima",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Quantidade Média Anual",
         .maximo = 99999999.9999999,
         .decimais = 10,
         .mFaixa = "Quantidade de Matéria Prima Inválida. Valor tem de ser inferior a 100000000",
         .aplica = doTipo},
        // The unit picked from its list: a code a unit's table can hold (one the sample table lacks is
        // kept as stored).
        {.tabela = "MATRIPRIMAPRODT",
         .coluna = "CUNIDDMEDDA",
         .janela = janela,
         .rotulo = "Unidade",
         .controle = "",
         .obrigatorio = true,
         .mObrigatorio = "Seleção Obrigatória da Unidade de Medida",
         .minimo = 1,
         .maximo = 2147483647,
         .mFaixa = "Seleção Obrigatória da Unidade de Medida",
         .aplica = doTipo,
         .outros = "lstUniddMedda"}, // the dictionary's units, by description
    };
}

} // namespace

// "Matéria Prima", "Produtos" and "Máquinas e Equipamentos" (frmMaqnsEqptos): the description of an
// own item, the quantities and the machine's place, in the order the windows check them. A box
// takes the decimals its window's box first let one type; the box is as wide as the widest value its
// rule takes (Alargar).
const QList<Caixa>& Caixas_Materiais() {
    static const QList<Caixa> lista = [] {
        QList<Caixa> l = materiais("Matéria Prima", materiaPrima, materiaPrimaPropria,
                                   "Seleção Obrigatória da Matéria Prima") +
                         materiais("Produtos", produto, produtoProprio, "Seleção Obrigatória do Produto");
        // The machine picked from its list (or an own one): a code its table can hold.
        l << Caixa{.tabela = "MAQNAEQUPM",
                   .coluna = "CFONTE",
                   .janela = kMaquinas,
                   .rotulo = "Equipamento",
                   .controle = "",
                   .obrigatorio = true,
                   .mObrigatorio = "Preenchimento Obrigatório do Equipamento",
                   .minimo = 1,
                   .maximo = 2147483647,
                   .mFaixa = "Preenchimento Obrigatório do Equipamento",
                   .outros = "lstdMaqEqu"} // the dictionary's machines, by description
          << Caixa{.tabela = "MAQNAEQUPM",
                   .coluna = "DFONTE",
                   .janela = kMaquinas,
                   .rotulo = "Descrição",
                   .controle = "txtdFonte",
                   .tipo = Tipo::Texto,
                   .maximo = 60,
                   .mFaixa = kIncorreto,
                   .aplica = maquinaPropria}
          << Caixa{.tabela = "MAQNAEQUPM",
                   .coluna = "QFONTE",
                   .janela = kMaquinas,
                   .rotulo = "Qtde.",
                   .controle = "txtqFonte",
                   .obrigatorio = true,
                   .mObrigatorio = "Preenchimento Obrigatório da Quantidade",
                   .maximo = 999999999,
                   .mFaixa = kIncorreto,
                   .zeroRecusado = true,
                   .mZero = "Preenchimento Obrigatório da Quantidade"}
          << medidaComUnidade("QPOTNC", "Potência", "txtqPotncFonte", "Preenchimento Incorreto da Potência",
                              "CUNIDDMEDDA", comPotencia, kSemUnidadeDaPotencia, unidadeDaPotencia,
                              "lstdUniddMedda")
          << medidaComUnidade("QCAPCD", "Capacid.", "txtqCapcdFonte", "Preenchimento Incorreto da Capacidade",
                              "CUNIDDMEDDA1", comCapacidade, kSemUnidadeDaCapacidade,
                              unidadeDaCapacidade, "lstdUniddMedda1")
          << Caixa{.tabela = "MAQNAEQUPM",
                   .coluna = "DLOCALRESMD",
                   .janela = kMaquinas,
                   .rotulo = "Local / Setor",
                   .controle = "txtdLocalResmd",
                   .tipo = Tipo::Texto,
                   .obrigatorio = true,
                   .mObrigatorio = "Preenchimento Obrigatório do Local/Setor",
                   .maximo = 30,
                   .mFaixa = kIncorreto};
        return Com_Incorreto(l);
    }();
    return lista;
}

} // namespace caixas
