#include "core/caixas_residuos.h"

#include "core/globals.h"

namespace caixas {

namespace {

constexpr const char* kJanela = "Resíduo";

} // namespace

// "Resíduo" (frmResdu): the waste's physical state, class, quantity and origin, and its
// destination's place and whether the place is the company's, in the order the window's "OK"
// checks them. The state is picked from its dictionary's list, the place's option clicked: their
// rule is that one is given. The destination picked (Caixa_Destino) is part of its row's key.
const QList<Caixa>& Caixas_Residuos() {
    static const QList<Caixa> lista = Com_Incorreto({
        {.tabela = "RESDU",
         .coluna = "CESTDOFISCO",
         .janela = kJanela,
         .rotulo = "Estado Físico",
         .controle = "",
         .tipo = Tipo::Texto,
         .obrigatorio = true,
         .mObrigatorio = "Seleção Obrigatória do Estado Físico"},
        // The class follows the waste's code where the code tells it (1 for a hazardous waste, 2 or
        // 3 for the others); typed, it is one of them.
        {.tabela = "RESDU",
         .coluna = "ICLASSRESDU",
         .janela = kJanela,
         .rotulo = "Classe",
         .controle = "txticlassresdu",
         .tipo = Tipo::Lista,
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Classe do Resíduo",
         .mFaixa = "Classe Resíduo deve ser 2 ou 3",
         .valores = "1|2|3"},
        // Up to 99999999,99, with 10 decimals (",1234567890").
        {.tabela = "RESDU",
         .coluna = "QRESDU",
         .janela = kJanela,
         .rotulo = "Qtde gerada (t/ano)",
         .controle = "txtqresdu",
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório da Quantidade Gerada",
         .maximo = 99999999.99,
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
         .mObrigatorio = "Preenchimento Obrigatório da Descrição/Origem do Resíduo."},
        {.tabela = "RESDUDESTN",
         .coluna = "DLOCAL",
         .janela = kJanela,
         .rotulo = "Local de Destino",
         .controle = "txtdlocal",
         .tipo = Tipo::Texto,
         .obrigatorio = true,
         .mObrigatorio = "Preenchimento Obrigatório do Local de Destino."},
        // optResduDestn: "na Empresa" (E) or "fora da Empresa" (F).
        {.tabela = "RESDUDESTN",
         .coluna = "ISITCA",
         .janela = kJanela,
         .rotulo = "na Empresa / fora da Empresa",
         .controle = "",
         .tipo = Tipo::Lista,
         .obrigatorio = true,
         .mObrigatorio = "Indicar se o Local de Destino é na Empresa ou Fora da Empresa.",
         .mFaixa = "Indicar se o Local de Destino é na Empresa ou Fora da Empresa.",
         .valores = "E|F"},
    });
    return lista;
}

const Caixa& Caixa_Destino() {
    static const Caixa destino{.tabela = "RESDUDESTN",
                               .coluna = "CDESTNRESDU",
                               .janela = kJanela,
                               .rotulo = "Descrição / Destinação do Resíduo",
                               .controle = "",
                               .tipo = Tipo::Texto,
                               .obrigatorio = true,
                               .mObrigatorio = "Seleção Obrigatória da Destinação do Resíduo"};
    return destino;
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
