#include "registration/estado.h"

#include "core/globals.h"
#include "platform/runtime.h"

bool gValidacaoOk = false;
QString gCcgcSql;
QString gHoraInicio;
QString gHoraTermino;
QString gCadastroEmprs;
QString gCadastroInvnt;
QString gModoPesqs;

void consscep(const QString& ccep, qint32 nmuncp, qint32& nregnlemprs, QString& dsitcacep) {
    const QString quatro = rt::Left(ccep, 4) + QStringLiteral("*");
    const QString tres = rt::Left(ccep, 3) + QStringLiteral("**");
    const QString cinco = rt::Left(ccep, 5);
    dao::Recordset rs = gBanco->OpenRecordset(
        QStringLiteral("SELECT NMUNCP, CCEP, NREGNL FROM CEP WHERE NMUNCP = ? AND (CCEP = ? OR CCEP = ? OR "
                       "CEP.CCEP = ?) ORDER BY CCEP"),
        {vtq::Value(qint64(nmuncp)), vtq::Value(quatro), vtq::Value(tres), vtq::Value(cinco)},
        dao::dbOpenForwardOnly);
    dsitcacep.clear();
    if (rs.EOF_())
        dsitcacep = QStringLiteral("Cep Inválido");
    else
        nregnlemprs = qint32(rt::CLng(rs.Fields(QStringLiteral("NREGNL"))));
    rs.Close();
}
