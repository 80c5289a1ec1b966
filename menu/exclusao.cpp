/*
 * Removes one memorial by running the same keyed DELETE over a fixed list of tables, whose order
 * is the order of execution.
 */
#include "menu/exclusao.h"

#include "core/errors.h"
#include "core/globals.h"

// The list is built on the first call and shared by reference afterwards. A table added here must
// have both NMUNCP and NSEQNC columns, since the delete filters on them.
const QStringList& Tabelas_Memorial() {
    static const QStringList tabelas = {QStringLiteral("RUIDOECP"),
                                        QStringLiteral("MAQNAEQUPM"),
                                        QStringLiteral("MATRIPRIMAPRODTESTCG"),
                                        QStringLiteral("RESDU"),
                                        QStringLiteral("RESDUDESTN"),
                                        QStringLiteral("AGUA"),
                                        QStringLiteral("AGUABALNCCOMPM"),
                                        QStringLiteral("AGUABALNCHIDRC"),
                                        QStringLiteral("AGUALOCALLANCM"),
                                        QStringLiteral("AGUAPOCO"),
                                        QStringLiteral("AGUAPOLNT"),
                                        QStringLiteral("AGUATRATM"),
                                        QStringLiteral("ARCHAMN"),
                                        QStringLiteral("ARCHAMNPOLNT"),
                                        QStringLiteral("AR"),
                                        QStringLiteral("ARECP"),
                                        QStringLiteral("ARPOLNT"),
                                        QStringLiteral("COMBS"),
                                        QStringLiteral("COMBSESTCG"),
                                        QStringLiteral("MATRIPRIMAPRODT"),
                                        QStringLiteral("RUIDO"),
                                        QStringLiteral("ENTRG"),
                                        QStringLiteral("SUGESTOES"),
                                        QStringLiteral("EMPRSINVNT"),
                                        QStringLiteral("EMPRS"),
                                        QStringLiteral("EMPRSQUEST")};
    return tabelas;
}

long Excluir_Memorial(qint32 nmuncp, double nseqnc) {
    long memoriais = 0;
    for (const QString& tabela : Tabelas_Memorial()) {
        // A table name cannot be a bound parameter, so it is joined into the text from the fixed
        // list; the key values are bound.
        const long linhas = Executar(QStringLiteral("DELETE FROM ") + tabela +
                                         QStringLiteral(" WHERE NMUNCP = ? AND NSEQNC = ?"),
                                     {nmuncp, nseqnc}, dao::dbFailOnError);
        // The match is on the whole name, so EMPRSINVNT and EMPRSQUEST do not count: three RESDU
        // rows and one EMPRS row give 1. The count is kept, not returned here, because EMPRSQUEST
        // is still to be emptied.
        if (tabela == QLatin1String("EMPRS")) memoriais = linhas;
    }
    // Zero does not prove that nothing was deleted: rows without an EMPRS row are removed
    // uncounted.
    return memoriais;
}
