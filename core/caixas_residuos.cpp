#include "core/caixas_residuos.h"

#include "core/globals.h"
#include "platform/dao.h"

#include <QRegularExpression>

namespace caixas {

namespace {

constexpr const char* kJanela = "Resíduo";

// A code picked from a list the agency's dictionary fills: a code of the dictionary's form (the
// sample dictionary may lack one the agency's holds, kept as stored), else the list shows none
// picked and the window asks for one.
std::optional<QString> naForma(const QString& texto, const QRegularExpression& forma, const char* mensagem) {
    if (forma.match(texto.trimmed()).hasMatch()) return std::nullopt;
    return QString::fromUtf8(mensagem);
}

constexpr const char* kSemEstado = "Seleção Obrigatória do Estado Físico";
constexpr const char* kSemDestino = "Seleção Obrigatória da Destinação do Resíduo";

// A state is one capital letter (S, L, P); a destination a capital letter and at most two more
// letters or digits (B01).
std::optional<QString> estadoListado(const QString& texto, const Campo&) {
    static const QRegularExpression forma(QStringLiteral("^[A-Z]$"));
    return naForma(texto, forma, kSemEstado);
}
std::optional<QString> destinoListado(const QString& texto, const Campo&) {
    static const QRegularExpression forma(QStringLiteral("^[A-Z][A-Z0-9]{0,2}$"));
    return naForma(texto, forma, kSemDestino);
}

// The class follows the waste's code where the code tells it: 1 for a hazardous waste (C, D, G, F,
// K, P, U), 2 for an A waste (3 for A100), the class box disabled; for the other codes it is typed.
bool classeDoCodigo(const Campo& linha) {
    const QString codigo = linha("CRESDU").toString().trimmed();
    return !codigo.isEmpty() && QStringLiteral("CDGFKPUA").contains(codigo.left(1));
}
bool classeDigitada(const Campo& linha) {
    return !classeDoCodigo(linha);
}

const Caixa& destino() {
    static const Caixa d{.tabela = "RESDUDESTN",
                         .coluna = "CDESTNRESDU",
                         .janela = kJanela,
                         .rotulo = "Descrição / Destinação do Resíduo",
                         .controle = "",
                         .tipo = Tipo::Texto,
                         .obrigatorio = true,
                         .mObrigatorio = kSemDestino,
                         .conferir = destinoListado,
                         .outros = "cboRes", // its dictionary's descriptions
                         .codigos = "lstCodDestn"};
    return d;
}

} // namespace

// "Resíduo" (frmResdu): the waste's physical state, class, quantity and origin, and its
// destination's place and whether the place is the company's, in the order the window's "OK"
// checks them. The state is picked from its dictionary's list, the place's option clicked: their
// rule is that one is given. The destination picked (Caixa_Destino) is part of its row's key.
const QList<Caixa>& Caixas_Residuos() {
    static const QList<Caixa> lista = Com_Incorreto(QList<Caixa>{
        {.tabela = "RESDU",
         .coluna = "CESTDOFISCO",
         .janela = kJanela,
         .rotulo = "Estado Físico",
         .controle = "",
         .tipo = Tipo::Texto,
         .obrigatorio = true,
         .mObrigatorio = kSemEstado,
         .conferir = estadoListado,
         .outros = "cbocestdofisco", // its dictionary's descriptions
         .codigos = "lstcestdofisco"},
        // The class typed: 2 or 3.
        {.tabela = "RESDU",
         .coluna = "ICLASSRESDU",
         .janela = kJanela,
         .rotulo = "Classe",
         .controle = "txticlassresdu",
         .tipo = Tipo::Lista,
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Classe do Resíduo",
         .mFaixa = "Classe Resíduo deve ser 2 ou 3",
         .valores = "2|3",
         .aplica = classeDigitada},
        // The class the code sets, in a disabled box: shown and taken back as stored.
        {.tabela = "RESDU",
         .coluna = "ICLASSRESDU",
         .janela = kJanela,
         .rotulo = "Classe",
         .controle = "",
         .tipo = Tipo::Lista,
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Classe do Resíduo",
         .mFaixa = "Preenchimento Incorreto da Classe do Resíduo",
         .valores = "1|2|3",
         .aplica = classeDoCodigo},
        // Below 100000000, with 10 decimals (",1234567890"): up to 99999999,9999999, the most a
        // number of 15 significant digits writes.
        {.tabela = "RESDU",
         .coluna = "QRESDU",
         .janela = kJanela,
         .rotulo = "Qtde gerada (t/ano)",
         .controle = "txtqresdu",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Quantidade Gerada",
         .maximo = 99999999.9999999,
         .decimais = 10,
         .mFaixa = "Quantidade Inválida. Valor tem de ser inferior a 100000000",
         .zeroRecusado = true,
         .mZero = "Quantidade Gerada Deve Ser Diferente de Zero"},
        {.tabela = "RESDU",
         .coluna = "KRESDUORIGN",
         .janela = kJanela,
         .rotulo = "Descrição / Origem do Resíduo",
         .controle = "txtkresduorign",
         .tipo = Tipo::Texto,
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Descrição/Origem do Resíduo.",
         .variasLinhas = true},
        // The destination picked from its list.
        destino(),
        {.tabela = "RESDUDESTN",
         .coluna = "DLOCAL",
         .janela = kJanela,
         .rotulo = "Local de Destino",
         .controle = "txtdlocal",
         .tipo = Tipo::Texto,
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório do Local de Destino."},
        // One of the options optResduDestn: "na Empresa" (E) or "fora da Empresa" (F).
        {.tabela = "RESDUDESTN",
         .coluna = "ISITCA",
         .janela = kJanela,
         .rotulo = "na Empresa / fora da Empresa",
         .controle = "",
         .tipo = Tipo::Lista,
         .obrigatorio = true,
         .mObrigatorio = "Indicar se o Local de Destino é na Empresa ou Fora da Empresa.",
         .mFaixa = "Indicar se o Local de Destino é na Empresa ou Fora da Empresa.",
         .valores = "E|F",
         .outros = "optResduDestn",
         .mostrados = "na Empresa|fora da Empresa"},
    });
    return lista;
}

const Caixa& Caixa_Destino() {
    return *Da_Coluna(QStringLiteral("RESDUDESTN"), QStringLiteral("CDESTNRESDU"));
}

QString Residuo_Sem_Destino(const Campo& residuo) {
    const Caixa& destino = Caixa_Destino();
    return Recusa(destino, Linha(QStringLiteral("RESDU"), residuo), QString::fromUtf8(destino.mObrigatorio));
}

QStringList Recusas_Dos_Residuos(dao::Database& banco, qint32 nmuncp, double nseqnc) {
    gSql = QStringLiteral(
        "SELECT RESDU.CRESDU, RESDU.NRESDUIDENT FROM RESDU WHERE RESDU.NMUNCP = ? AND RESDU.NSEQNC = ? "
        "AND NOT EXISTS (SELECT 1 FROM RESDUDESTN WHERE RESDUDESTN.NMUNCP = RESDU.NMUNCP "
        "AND RESDUDESTN.NSEQNC = RESDU.NSEQNC AND RESDUDESTN.AINFRM = RESDU.AINFRM "
        "AND RESDUDESTN.CRESDU = RESDU.CRESDU AND RESDUDESTN.NRESDUIDENT = RESDU.NRESDUIDENT) "
        "ORDER BY RESDU.CRESDU, RESDU.NRESDUIDENT");
    dao::Recordset rs =
        banco.OpenRecordset(gSql, {vtq::Value(qint64(nmuncp)), vtq::Value(nseqnc)}, dao::dbOpenSnapshot);
    const Campo campo = [&rs](const char* nome) { return rs.Fields(QLatin1String(nome)); };
    QStringList recusas;
    for (; !rs.EOF_(); rs.MoveNext())
        recusas << Residuo_Sem_Destino(campo);
    rs.Close();
    return recusas;
}

} // namespace caixas
