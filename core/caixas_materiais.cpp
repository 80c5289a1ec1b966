#include "core/caixas.h"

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

// The boxes of "Matéria Prima" and of "Produtos" (frmMateriaPrima): the same rules under the
// window's caption for the row's kind.
QList<Caixa> materiais(const char* janela, bool (*doTipo)(const Campo&), bool (*proprio)(const Campo&)) {
    return {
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
        // Eleven characters: up to 99999999,99, or ",1234567890".
        {.tabela = "MATRIPRIMAPRODT",
         .coluna = "QMATRIPRIMA",
         .janela = janela,
         .rotulo = "Qt. Média Ano",
         .controle = "txtqMatriPrima",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Quantidade Média Anual",
         .maximo = 99999999.99,
         .decimais = 10,
         .mFaixa = "Quantidade de Matéria Prima Inválida. Valor tem de ser inferior a 100000000",
         .aplica = doTipo},
    };
}

} // namespace

// "Matéria Prima", "Produtos" and "Máquinas e Equipamentos" (frmMaqnsEqptos): the description of an
// own item, the quantities and the machine's place, in the order the windows check them. A box
// takes the decimals its width lets one type.
const QList<Caixa>& Caixas_Materiais() {
    static const QList<Caixa> lista = [] {
        QList<Caixa> l = materiais("Matéria Prima", materiaPrima, materiaPrimaPropria) +
                         materiais("Produtos", produto, produtoProprio);
        l << Caixa{.tabela = "MAQNAEQUPM",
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
          // Eight characters: the whole part up to 99999999, or ",1234567".
          << Caixa{.tabela = "MAQNAEQUPM",
                   .coluna = "QPOTNC",
                   .janela = kMaquinas,
                   .rotulo = "Potência",
                   .controle = "txtqPotncFonte",
                   .maximo = 99999999,
                   .decimais = 7,
                   .mFaixa = "Preenchimento Incorreto da Potência"}
          << Caixa{.tabela = "MAQNAEQUPM",
                   .coluna = "QCAPCD",
                   .janela = kMaquinas,
                   .rotulo = "Capacid.",
                   .controle = "txtqCapcdFonte",
                   .maximo = 99999999,
                   .decimais = 7,
                   .mFaixa = "Preenchimento Incorreto da Capacidade"}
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
        return l;
    }();
    return lista;
}

} // namespace caixas
