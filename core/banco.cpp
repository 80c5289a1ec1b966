#include "core/banco.h"

#include <QSet>

const QStringList& Tabelas_Programa() {
    static const QStringList tabelas = {QStringLiteral("EMPRS"),
                                        QStringLiteral("EMPRSINVNT"),
                                        QStringLiteral("EMPRSQUEST"),
                                        QStringLiteral("MATRIPRIMAPRODT"),
                                        QStringLiteral("MATRIPRIMAPRODTESTCG"),
                                        QStringLiteral("MAQNAEQUPM"),
                                        QStringLiteral("COMBS"),
                                        QStringLiteral("COMBSESTCG"),
                                        QStringLiteral("ARCHAMN"),
                                        QStringLiteral("ARCHAMNPOLNT"),
                                        QStringLiteral("AR"),
                                        QStringLiteral("ARPOLNT"),
                                        QStringLiteral("ARECP"),
                                        QStringLiteral("AGUABALNCHIDRC"),
                                        QStringLiteral("AGUABALNCCOMPM"),
                                        QStringLiteral("AGUA"),
                                        QStringLiteral("AGUAPOLNT"),
                                        QStringLiteral("AGUATRATM"),
                                        QStringLiteral("RESDU"),
                                        QStringLiteral("RESDUDESTN"),
                                        QStringLiteral("ENTRG"),
                                        QStringLiteral("SUGESTOES"),
                                        QStringLiteral("AGUALOCALLANCM"),
                                        QStringLiteral("AGUAPOCO"),
                                        QStringLiteral("RUIDO"),
                                        QStringLiteral("RUIDOECP"),
                                        QStringLiteral("MUNCP"),
                                        QStringLiteral("BACIA"),
                                        QStringLiteral("UGRHI"),
                                        QStringLiteral("MUNCPBACIA"),
                                        QStringLiteral("MUNCPUGRHI"),
                                        QStringLiteral("MUNCPCEP"),
                                        QStringLiteral("MUNCPPOCO"),
                                        QStringLiteral("CEP"),
                                        QStringLiteral("REGNL"),
                                        QStringLiteral("CNAE"),
                                        QStringLiteral("IBGE"),
                                        QStringLiteral("SITCAEMPRS"),
                                        QStringLiteral("TB_VTQpMOVMN"),
                                        QStringLiteral("EMPRSRESDU"),
                                        QStringLiteral("DICNRQUEST"),
                                        QStringLiteral("DICNRUNIDDMEDDA"),
                                        QStringLiteral("DICNRMATRIPRIMA"),
                                        QStringLiteral("DICNRESTCGTIPO"),
                                        QStringLiteral("DICNRESTCG"),
                                        QStringLiteral("DICNRFONTE"),
                                        QStringLiteral("DICNRPROCS"),
                                        QStringLiteral("DICNRPOLNT"),
                                        QStringLiteral("DICNRPROCSPOLNT"),
                                        QStringLiteral("DICNRECP"),
                                        QStringLiteral("DICNRECPPOLNT"),
                                        QStringLiteral("DICNRCOMBS"),
                                        QStringLiteral("DICNRRESDU"),
                                        QStringLiteral("DICNRRESDUerro"),
                                        QStringLiteral("DICNRESTDOFISCO"),
                                        QStringLiteral("DICNRDESTNRESDU"),
                                        QStringLiteral("DICNRDESPJ"),
                                        QStringLiteral("DICNRDISPSFINAL"),
                                        QStringLiteral("DICNRTRATM"),
                                        QStringLiteral("DICNRGRUPOHIDRC"),
                                        QStringLiteral("DICNRRECRSHIDRC"),
                                        QStringLiteral("DICNRCLASFKESTRO")};
    return tabelas;
}

bool Banco_Integro(dao::Database& banco) {
    try {
        dao::Recordset rs =
            banco.OpenRecordset(QStringLiteral("PRAGMA integrity_check(1)"), {}, dao::dbOpenForwardOnly);
        if (rs.EOF_() || rs.Fields(0).toString() != QLatin1String("ok")) return false;
        QSet<QString> existentes;
        rs = banco.OpenRecordset(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"), {},
                                 dao::dbOpenForwardOnly);
        for (; !rs.EOF_(); rs.MoveNext())
            existentes.insert(rs.Fields(0).toString().toUpper());
        for (const QString& t : Tabelas_Programa())
            if (!existentes.contains(t.toUpper())) return false;
        return true;
    } catch (const dao::DaoError&) {
        return false;
    }
}
