#include "core/caixas.h"

#include "core/regras_campos.h"

namespace caixas {

namespace {

constexpr const char* kSolicitacao = "Motivo da Solicitação";
constexpr const char* kCadastroInvalido = "Número do Cadastro na KESTRO Inválido";
constexpr const char* kAtividade = "Preencher a atividade da empresa";

bool municipio(double n) {
    return Municipio_Valido(qint64(n));
}

std::optional<QString> digitoDaSequencia(const QString& texto, const Campo&) {
    if (Digito_Sequencia_Valido(texto)) return std::nullopt;
    return QString::fromUtf8(kCadastroInvalido);
}

// The number is the memorial's key, in every table: a stored memorial is found by it, and the
// import checks a file's number with these rules where the request asks for one (not for a new
// establishment), before its rows are judged. The judge of a stored memorial leaves it alone.
bool nuncaGuardado(const Campo&) {
    return false;
}

} // namespace

// "Motivo da Solicitação" (frmObjtv): the agency registration number, in its two boxes, and the
// activity chosen in its list. The questionnaire (frmQuest) types no box: its answers are yes or
// no.
const QList<Caixa>& Caixas_Solicitacao() {
    static const QList<Caixa> lista = {
        {.tabela = "EMPRSQUEST",
         .coluna = "NMUNCP",
         .janela = kSolicitacao,
         .rotulo = "Nº do Cadastro na KESTRO",
         .controle = "txtnMuncp",
         .minimo = 100,
         .maximo = 794,
         .mFaixa = kCadastroInvalido,
         .aceita = municipio,
         .aplica = nuncaGuardado},
        {.tabela = "EMPRSQUEST",
         .coluna = "NSEQNC",
         .janela = kSolicitacao,
         .rotulo = "Nº do Cadastro na KESTRO",
         .controle = "txtnSeqnc",
         .minimo = 0,
         .maximo = 999999,
         .mFaixa = kCadastroInvalido,
         .aplica = nuncaGuardado,
         .conferir = digitoDaSequencia},
        // The activity, chosen in its list (stored as its code times 1000 plus its sub-code): a
        // code the sample dictionary lacks is the agency's and is kept as stored; one no table
        // holds (0, negative, past its ten digits) is none.
        {.tabela = "EMPRS",
         .coluna = "CIBGE",
         .janela = kSolicitacao,
         .rotulo = "Atividade",
         .controle = "lstCNAEbusca",
         .obrigatorio = true,
         .mObrigatorio = kAtividade,
         .minimo = 1000,
         .maximo = 9999999999,
         .mFaixa = kAtividade,
         .mIncorreto = kAtividade},
    };
    return lista;
}

} // namespace caixas
