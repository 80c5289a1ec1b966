#include "core/caixas.h"

#include "core/conversao.h"
#include "core/regras_cadastro.h"
#include "core/regras_campos.h"
#include "platform/msgbox.h"

namespace caixas {

namespace {

constexpr const char* kSolicitacao = "Motivo da Solicitação";
constexpr const char* kCadastroInvalido = "Número do Cadastro na KESTRO Inválido";
constexpr const char* kCodigoInvalido = "Código de Cadastro Inválido";
constexpr const char* kAtividade = "Preencher a atividade da empresa";
constexpr const char* kObrigatorio = "Preenchimento Obrigatório do Número do Cadastro na KESTRO";
constexpr const char* kPreencher = "Preencher este campo";
constexpr const char* kSelecionar = "Selecionar uma das opções para este campo";
constexpr const char* kSimNao = "S|N";

// The window's own row (regras_cadastro::kLinhaDaSolicitacao): what its "OK" is about to store.
bool naJanela(const Campo& linha) {
    return !linha(regras_cadastro::kLinhaDaSolicitacao).isEmptyOrNull();
}

bool marcado(const vtq::Value& v) {
    return !v.isEmptyOrNull() && v.toBool();
}

bool novoEstabelecimento(const Campo& linha) {
    return marcado(linha(regras_cadastro::kNovoEstabelecimento));
}

// The municipality part the "OK" takes as given: 100, or 150 and above (below, none is given).
bool municipioDado(double n) {
    return n == 100 || n >= 150;
}

// A municipality part given is one of the agency's (100, 150 to 794).
std::optional<QString> municipio(const QString& texto, const Campo&) {
    const std::optional<double> n = Numero_Decimal(texto);
    if (n && Municipio_Valido(qint64(*n))) return std::nullopt;
    return QString::fromUtf8(kCodigoInvalido);
}

std::optional<QString> digitoDaSequencia(const QString& texto, const Campo&) {
    if (Digito_Sequencia_Valido(texto)) return std::nullopt;
    return QString::fromUtf8(kCodigoInvalido);
}

// The number is the memorial's key, in every table: a stored memorial is found by it, and the
// import checks a file's number with these rules where the request asks for one (not for a new
// establishment), before its rows are judged. The judge of a stored memorial leaves it alone; the
// window requires it unless the new establishment is ticked.
bool numeroExigido(const Campo& linha) {
    return naJanela(linha) && !novoEstabelecimento(linha);
}

// The purposes, where the object is no renewal: one of them ticked.
bool finalidadeExigida(const Campo& linha) {
    return naJanela(linha) && linha("DOBJTO").toString() != QString::fromUtf8(regras_cadastro::kRenovacao);
}

// A new establishment: an existing building or one to build.
bool edificioExigido(const Campo& linha) {
    return naJanela(linha) && novoEstabelecimento(linha);
}

// An enlargement (NAMPLC 3): whether it is of the core activity; if not, the company's situation.
bool ampliacao(const Campo& linha) {
    return naJanela(linha) && linha("NAMPLC").toLongLong() == 3;
}

bool situacaoExigida(const Campo& linha) {
    return ampliacao(linha) && linha(regras_cadastro::kAmpliacaoDaAtividadeFim).toString() == QLatin1String("N");
}

// A stored request, as the window loads it (not the row its "OK" is about to store): the window
// selects the renewal for every memorial and shows the purposes as stored, greyed; a value it cannot
// show it does not store back as it was.
bool guardada(const Campo& linha) {
    return !naJanela(linha);
}

bool vale(const Campo& linha, const char* coluna, double n) {
    const vtq::Value v = linha(coluna);
    return v.isNumeric() && v.toDouble() == n;
}
bool novo(const Campo& linha) {
    return vale(linha, "NESTBLNOVO", 1) || vale(linha, "NEDIFCEXIST", 2);
}
// The purposes that exclude one another, as the window ticks them (each ticked unticks those it
// excludes): a new establishment's building is one answer; a new establishment excludes the others;
// a reform, the enlargement and new equipment.
bool edificioRespondido(const Campo& linha) {
    return guardada(linha) && vale(linha, "NESTBLNOVO", 1);
}
bool semAmpliacao(const Campo& linha) {
    return guardada(linha) && novo(linha);
}
bool semReforma(const Campo& linha) {
    return guardada(linha) && (novo(linha) || vale(linha, "NAMPLC", 3));
}
bool semEquipamentos(const Campo& linha) {
    return guardada(linha) && (novo(linha) || vale(linha, "NREFRMMODFC", 4));
}

constexpr const char* kExcluidas = "Novo Estabelecimento e Reforma ou Modificação não se marcam com outra "
                                   "finalidade";

// A purpose as stored: 0, or its own number where it is ticked. None stored (a row written before
// the purposes were) the window shows unticked, as 0.
Caixa finalidade(const char* coluna, const char* rotulo, const char* valores) {
    return {.tabela = "EMPRSQUEST",
            .coluna = coluna,
            .janela = kSolicitacao,
            .rotulo = rotulo,
            .controle = "",
            .tipo = Tipo::Lista,
            .mFaixa = kSelecionar,
            .valores = valores,
            .aplica = guardada,
            .icone = ui::vbExclamation};
}
// A purpose a purpose ticked before it excludes: stored unticked (0).
Caixa excluida(const char* coluna, const char* rotulo, bool (*aplica)(const Campo&), const char* regraDe,
               const char* mensagem = kExcluidas) {
    return {.tabela = "EMPRSQUEST",
            .coluna = coluna,
            .janela = kSolicitacao,
            .rotulo = rotulo,
            .controle = "",
            .tipo = Tipo::Lista,
            .mFaixa = mensagem,
            .valores = "0",
            .aplica = aplica,
            .regraDe = regraDe,
            .icone = ui::vbExclamation};
}

// The company's situation as stored: the one of the registration's inventory (the window shows it
// and writes it back), 0 for none; any, where the inventory was stored without its answer.
std::optional<QString> situacaoDoInventario(const QString& texto, const Campo& linha) {
    const vtq::Value inventario = linha("CCLASFKESTRO");
    if (inventario.isEmptyOrNull() || Numero_Decimal(texto) == std::optional<double>(inventario.toDouble()))
        return std::nullopt;
    return QString::fromUtf8(kSelecionar);
}

Caixa simNao(const char* coluna, const char* rotulo, const char* controle, const char* nao) {
    return {.tabela = "EMPRSQUEST",
            .coluna = coluna,
            .janela = kSolicitacao,
            .rotulo = rotulo,
            .controle = controle,
            .tipo = Tipo::Lista,
            .obrigatorio = true,
            .mObrigatorio = kSelecionar,
            .mFaixa = kSelecionar,
            .valores = kSimNao,
            .aplica = naJanela,
            .icone = ui::vbExclamation,
            .outros = nao};
}

// The boxes followed by the questionnaire's answers (frmQuest) to questions 2 to 20, columns
// SQUEST02 to SQUEST20: each a tick of the control array chk, stored yes or no, which nothing
// refuses.
QList<Caixa> comRespostas(QList<Caixa> l) {
    static const char* const colunas[] = {"SQUEST02", "SQUEST03", "SQUEST04", "SQUEST05", "SQUEST06",
                                          "SQUEST07", "SQUEST08", "SQUEST09", "SQUEST10", "SQUEST11",
                                          "SQUEST12", "SQUEST13", "SQUEST14", "SQUEST15", "SQUEST16",
                                          "SQUEST17", "SQUEST18", "SQUEST19", "SQUEST20"};
    static const char* const rotulos[] = {"Pergunta 2",  "Pergunta 3",  "Pergunta 4",  "Pergunta 5",
                                          "Pergunta 6",  "Pergunta 7",  "Pergunta 8",  "Pergunta 9",
                                          "Pergunta 10", "Pergunta 11", "Pergunta 12", "Pergunta 13",
                                          "Pergunta 14", "Pergunta 15", "Pergunta 16", "Pergunta 17",
                                          "Pergunta 18", "Pergunta 19", "Pergunta 20"};
    for (int i = 0; i < 19; ++i)
        l << Caixa{.tabela = "EMPRSQUEST",
                   .coluna = colunas[i],
                   .janela = "Questionário",
                   .rotulo = rotulos[i],
                   .controle = "",
                   .tipo = Tipo::Lista,
                   .valores = "Verdadeiro|Falso", // a stored yes or no, as it reads
                   .outros = "chk"};
    return l;
}

} // namespace

// "Motivo da Solicitação" (frmObjtv), in the order of its boxes: the activity chosen in its list,
// the object, the purposes with their questions, the agency registration number in its two boxes,
// and the two yes/no questions. The options, the number and the purposes' rules judge the window's
// row alone: a stored request is shown with every answer given (its object a renewal), and its
// number is its key. Then the questionnaire (frmQuest), which refuses nothing: each of its boxes
// stores its own yes or no.
const QList<Caixa>& Caixas_Solicitacao() {
    static const QList<Caixa> lista = comRespostas({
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
         .mIncorreto = kAtividade,
         .icone = ui::vbExclamation,
         .outros = "cmbCNAEbusca"}, // the activities found, by description: a choice picks its code
        // The object, one of its options (their tags).
        {.tabela = "EMPRSQUEST",
         .coluna = "DOBJTO",
         .janela = kSolicitacao,
         .rotulo = "Objeto da Solicitação",
         .controle = "optobjto",
         .tipo = Tipo::Lista,
         .obrigatorio = true,
         .mObrigatorio = kPreencher,
         .mFaixa = kPreencher,
         .valores = "LP|LP/LI|LI|LO|RENOVAÇÃO",
         .aplica = naJanela,
         .icone = ui::vbExclamation},
        // One purpose at least, where the object is no renewal: the box of the first purpose answers
        // "S" when one is ticked.
        {.tabela = "EMPRSQUEST",
         .coluna = "NESTBLNOVO",
         .janela = kSolicitacao,
         .rotulo = "Novo Estabelecimento",
         .controle = "chknovoestbl",
         .tipo = Tipo::Lista,
         .obrigatorio = true,
         .mObrigatorio = kSelecionar,
         .mFaixa = kSelecionar,
         .valores = "S",
         .aplica = finalidadeExigida,
         .regraDe = "DOBJTO|NEDIFCEXIST|NAMPLC|NREFRMMODFC|NEQUPMNOVO",
         .icone = ui::vbExclamation,
         .outros = "chkamplc|chkequpm|chkrefrmmodfc"}, // the other purposes the rule reads
        // The new establishment's building: existing ("S") or to build ("N").
        {.tabela = "EMPRSQUEST",
         .coluna = "NEDIFCEXIST",
         .janela = kSolicitacao,
         .rotulo = "Edifício Existente",
         .controle = "optEdifcExistS",
         .tipo = Tipo::Lista,
         .obrigatorio = true,
         .mObrigatorio = "Selecionar uma das opções para Novo Estabelecimento",
         .mFaixa = "Selecionar uma das opções para Novo Estabelecimento",
         .valores = kSimNao,
         .aplica = edificioExigido,
         .regraDe = regras_cadastro::kNovoEstabelecimento,
         .icone = ui::vbExclamation,
         .outros = "optEdifcExistN"},
        // An enlargement: of the core activity or not; if not, the company's situation from its list.
        {.tabela = "EMPRSQUEST",
         .coluna = "NAMPLC",
         .janela = kSolicitacao,
         .rotulo = "Ampliação",
         .controle = "optProcsIndstS",
         .tipo = Tipo::Lista,
         .obrigatorio = true,
         .mObrigatorio = kSelecionar,
         .mFaixa = kSelecionar,
         .valores = kSimNao,
         .aplica = ampliacao,
         .icone = ui::vbExclamation,
         .outros = "optProcsIndstN"},
        {.tabela = "EMPRSQUEST",
         .coluna = "NSITCA",
         .janela = kSolicitacao,
         .rotulo = "Finalidade",
         .controle = "cmbProcsIndstN",
         .tipo = Tipo::Texto,
         .obrigatorio = true,
         .mObrigatorio = kSelecionar,
         .mFaixa = kSelecionar,
         .aplica = situacaoExigida,
         .regraDe = "NAMPLC",
         .icone = ui::vbExclamation},
        // The agency registration number, in its two boxes: required unless the new
        // establishment is ticked. The "OK" takes a municipality part below 100 or from 101 to 149
        // and a sequence part of 0 for none given, and words a municipality past 794 and a wrong
        // check digit apart; a box left says one word for every fault.
        {.tabela = "EMPRSQUEST",
         .coluna = "NMUNCP",
         .janela = kSolicitacao,
         .rotulo = "Nº do Cadastro na KESTRO",
         .controle = "txtnMuncp",
         .obrigatorio = true,
         .mObrigatorio = kObrigatorio,
         .minimo = 100,
         .maximo = 2147483647,
         .mFaixa = kObrigatorio,
         .aceita = municipioDado,
         .aplica = numeroExigido,
         .conferir = municipio,
         .icone = ui::vbExclamation,
         .aoSair = {.mensagem = kCadastroInvalido}},
        {.tabela = "EMPRSQUEST",
         .coluna = "NSEQNC",
         .janela = kSolicitacao,
         .rotulo = "Nº do Cadastro na KESTRO",
         .controle = "txtnSeqnc",
         .obrigatorio = true,
         .mObrigatorio = kObrigatorio,
         .minimo = 0,
         .maximo = 999999,
         .mFaixa = kCodigoInvalido,
         .zeroRecusado = true,
         .mZero = kObrigatorio,
         .aplica = numeroExigido,
         .conferir = digitoDaSequencia,
         .icone = ui::vbExclamation,
         .aoSair = {.mensagem = kCadastroInvalido}},
        simNao("SMICROEPP", "É Micro Empresa (ME) ou Empresa de Pequeno Porte (EPP)?", "optMEEPPS",
               "optMEEPPN"),
        simNao("SENDRCALTRD", "Ocorreu alteração da Razão Social ou do Nome e/ou nº do logradouro?", "optAltrcS", "optAltrcN"),
        // A stored request: its purposes as the window ticks them (each 0 or its own number; none a
        // purpose ticked before it excludes), its situation the inventory's. None stored is what the
        // window shows for none (unticked, no situation); the transfer file never carries none
        // (transfer/regras.cpp).
        finalidade("NESTBLNOVO", "Edifício a Construir", "0|1"),
        finalidade("NEDIFCEXIST", "Edifício Existente", "0|2"),
        finalidade("NAMPLC", "Ampliação", "0|3"),
        finalidade("NREFRMMODFC", "Reforma ou Modificação", "0|4"),
        finalidade("NEQUPMNOVO", "Novos Equipamentos", "0|5"),
        excluida("NEDIFCEXIST", "Edifício Existente", edificioRespondido, "NESTBLNOVO",
                 "Selecionar uma das opções para Novo Estabelecimento"),
        excluida("NAMPLC", "Ampliação", semAmpliacao, "NESTBLNOVO|NEDIFCEXIST"),
        excluida("NREFRMMODFC", "Reforma ou Modificação", semReforma, "NESTBLNOVO|NEDIFCEXIST|NAMPLC"),
        excluida("NEQUPMNOVO", "Novos Equipamentos", semEquipamentos, "NESTBLNOVO|NEDIFCEXIST|NREFRMMODFC"),
        {.tabela = "EMPRSQUEST",
         .coluna = "NSITCA",
         .janela = kSolicitacao,
         .rotulo = "Finalidade",
         .controle = "",
         .minimo = 0,
         .maximo = 2147483647,
         .mFaixa = kSelecionar,
         .aplica = guardada,
         .conferir = situacaoDoInventario,
         .regraDe = "CCLASFKESTRO",
         .icone = ui::vbExclamation},
    });
    return lista;
}

} // namespace caixas
