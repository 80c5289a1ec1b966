#include "home/sugestoes.h"

#include "core/banco.h"
#include "core/errors.h"

namespace home {

namespace {
// Runs one write of the suggestion box as a transaction of its own, on a database that can be
// written. A write that finds no row (the comment gone meanwhile, another copy of the file) is
// refused as the windows' writes are (Recusar_Gravacao): nothing is kept, and no success follows.
long gravar(dao::Database& banco, const QString& sql, const dao::Params& params) {
    Exigir_Gravavel(banco);
    dao::Transaction transacao(&banco);
    const long linhas = banco.Execute(sql, params, dao::dbFailOnError);
    if (linhas == 0) Recusar_Gravacao();
    transacao.commit();
    return linhas;
}
} // namespace

std::optional<QString> Sugestao_Da_Empresa(dao::Database& banco, const QString& razaoSocial) {
    dao::Recordset rs = banco.OpenRecordset(
        QStringLiteral("SELECT SUGESTAO FROM SUGESTOES WHERE DRAZAOSOCIL = ? COLLATE PTBR"), {razaoSocial},
        dao::dbOpenForwardOnly);
    if (rs.EOF_()) return std::nullopt;
    return rs.Fields(0).toString();
}

void Inserir_Sugestao(dao::Database& banco, qint32 nmuncp, double nseqnc, const QString& texto) {
    dao::Recordset rs =
        banco.OpenRecordset(QStringLiteral("SELECT NMUNCP, NSEQNC, DRAZAOSOCIL FROM EMPRS WHERE NMUNCP=? AND NSEQNC=?"),
                            {vtq::Value(qint64(nmuncp)), vtq::Value(nseqnc)}, dao::dbOpenForwardOnly);
    if (rs.EOF_()) Recusar_Gravacao(kMemorialAusente);
    const vtq::Value n = rs.Fields(QStringLiteral("NMUNCP"));
    const vtq::Value s = rs.Fields(QStringLiteral("NSEQNC"));
    const vtq::Value razao = rs.Fields(QStringLiteral("DRAZAOSOCIL"));
    rs.Close();
    gravar(banco, QStringLiteral("INSERT INTO SUGESTOES (NMUNCP, NSEQNC, DRAZAOSOCIL, SUGESTAO, COD) VALUES (?,?,?,?,0)"),
           {n, s, razao, vtq::Value(texto)});
}

long Atualizar_Sugestao(dao::Database& banco, const QString& razaoSocial, const QString& texto) {
    return gravar(banco, QStringLiteral("UPDATE SUGESTOES SET SUGESTAO=? WHERE DRAZAOSOCIL = ? COLLATE PTBR"),
                  {vtq::Value(texto), vtq::Value(razaoSocial)});
}

long Apagar_Sugestao(dao::Database& banco, const QString& razaoSocial) {
    return gravar(banco, QStringLiteral("DELETE FROM SUGESTOES WHERE DRAZAOSOCIL = ? COLLATE PTBR"),
                  {vtq::Value(razaoSocial)});
}

void Filtrar_Sugestao(int& KeyAscii) {
    if (KeyAscii == 39) KeyAscii = 96;
    else if (KeyAscii == 124) KeyAscii = 0;
}

} // namespace home
