#include "core/caixas.h"

#include "core/regras_campos.h"

namespace caixas {

namespace {

constexpr const char* kJanela = "Entrega do Dossivar";
constexpr const char* kRG = "Preenchimento obrigatório do RG";
constexpr const char* kQuantidade = "Preenchimento obrigatório da quantidade de anexos";
// The telephone's check at "OK" (too few digits) ends in a blank, its check when left does not.
constexpr const char* kTelefoneCurto = "Preenchimento Incorreto do Nº do Telefone ";
constexpr const char* kTelefone = "Preenchimento Incorreto do Nº do Telefone";

bool ddd(double numero) {
    return DDD_Valido(numero);
}

// The RG's box takes digits only.
std::optional<QString> soDigitos(const QString& texto, const Campo&) {
    for (QChar c : texto)
        if (!c.isDigit()) return QString::fromUtf8(kRG);
    return std::nullopt;
}

// The telephone's mask ("####-####") holds eight digits: six at least, making a number its rule
// takes. Its digits are read whether the mask's literals (its dash, its prompt) come with them or
// not; a sign or any other character is no telephone the mask can show.
std::optional<QString> telefone(const QString& texto, const Campo&) {
    QString digitos;
    const QString t = texto.trimmed();
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c.isDigit())
            digitos += c;
        else if (!(c == QLatin1Char('_') || (c == QLatin1Char('-') && i == 4)))
            return QString::fromUtf8(kTelefone);
    }
    if (digitos.size() < 6) return QString::fromUtf8(kTelefoneCurto);
    if (!Telefone_Valido(digitos.toDouble())) return QString::fromUtf8(kTelefone);
    return std::nullopt;
}

// The quantity of attachments is typed where there are attachments ("Sim").
bool comAnexos(const Campo& linha) {
    const vtq::Value anexo = linha("IANEXO");
    return !anexo.isEmptyOrNull() && anexo.toBool();
}

} // namespace

// "Entrega do Dossivar" (frmEntrg): who hands the memorial in, in the order its "OK" checks the
// boxes. An empty quantity of attachments is stored 0, shown empty.
const QList<Caixa>& Caixas_Entrega() {
    static const QList<Caixa> lista = {
        {.tabela = "ENTRG",
         .coluna = "DNOME",
         .janela = kJanela,
         .rotulo = "Nome",
         .controle = "txtDNOME",
         .tipo = Tipo::Texto,
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento obrigatório do Nome"},
        {.tabela = "ENTRG",
         .coluna = "DCARGO",
         .janela = kJanela,
         .rotulo = "Cargo",
         .controle = "txtDCARGO",
         .tipo = Tipo::Texto,
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento obrigatório do Cargo do Representante do Empreendimento"},
        {.tabela = "ENTRG",
         .coluna = "NRG",
         .janela = kJanela,
         .rotulo = "RG",
         .controle = "txtNRG",
         .obrigatorio = true,
         .mObrigatorio = kRG,
         .maximo = 9999999999,
         .mFaixa = kRG,
         .conferir = soDigitos},
        {.tabela = "ENTRG",
         .coluna = "NDDD",
         .janela = kJanela,
         .rotulo = "DDD do Telefone",
         .controle = "txtnDDD",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório do Nº de DDD ",
         .maximo = 99,
         .mFaixa = "Preenchimento Incorreto do Nº de DDD ",
         .aceita = ddd},
        // The telephone, typed into its mask: judged by its digits.
        {.tabela = "ENTRG",
         .coluna = "NTELFN",
         .janela = kJanela,
         .rotulo = "Telefone",
         .controle = "txtntelfn",
         .tipo = Tipo::Texto,
         .obrigatorio = true,
         .mObrigatorio = kTelefoneCurto,
         .conferir = telefone},
        // One of the options optANEXO, "Sim" or "Não".
        {.tabela = "ENTRG",
         .coluna = "IANEXO",
         .janela = kJanela,
         .rotulo = "Documentos Anexos",
         .controle = "",
         .tipo = Tipo::Texto,
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento obrigatório da existência ou não de documentos anexos",
         .outros = "optANEXO"},
        {.tabela = "ENTRG",
         .coluna = "NQUANT",
         .janela = kJanela,
         .rotulo = "Quantidade",
         .controle = "txtNQUANT",
         .obrigatorio = true,
         .mObrigatorio = kQuantidade,
         .maximo = 9999,
         .mFaixa = kQuantidade,
         .zeroRecusado = true,
         .mZero = kQuantidade,
         .vazioZero = true,
         .aplica = comAnexos},
    };
    return lista;
}

} // namespace caixas
