/*
 * Supplies what is needed to list regional offices: the headings, column widths, filter and select
 * list of the query, and the text of each row's cells. The pieces are tied by position, so column
 * n of the select list, heading n, width n and format n must stay in step.
 */
#include "home/regionais.h"

#include "platform/runtime.h"

namespace home {

QStringList Titulos_Regionais() {
    return {QStringLiteral("Agência"), QStringLiteral("Endereço"), QStringLiteral("Número"),
            QStringLiteral("Bairro"),  QStringLiteral("CEP"),      QStringLiteral("DDD"),
            QStringLiteral("Telefone"), QStringLiteral("DDD do Fax"), QStringLiteral("Fax"),
            QStringLiteral("E-mail")};
}

QList<int> Larguras_Regionais() {
    return {1305, 2670, 780, 1440, 1065, 1005, 1005, 1005, 1005, 2380};
}

// Begins with a blank and WHERE, so it can be put straight after a FROM clause.
QString Filtro_Regionais() {
    return QStringLiteral(" WHERE NREGNL < 100 AND NREGNL <> 2 AND NREGNL <> 8 AND NREGNL <> 20 AND NREGNL <> 0 "
                          "AND NREGNL <> 1");
}

QString Colunas_Regionais() {
    return QStringLiteral("SELECT DRESMDREGNL, DLOGRD, NLOGRD, DBAIRR, CCEP, NDDD, NTELFN, NDDDFAX, NFAX, DEMAIL");
}

QStringList Celulas_Regional(dao::Recordset& rs) {
    // Indexed like the select list: 4 is CCEP, 5 and 7 the area codes, 6 and 8 the numbers; an
    // empty entry means no format.
    static const QString formatos[kColunasRegionais] = {
        {}, {}, {}, {}, QStringLiteral("00000-000"), QStringLiteral("000"), QStringLiteral("###0-0000"),
        QStringLiteral("000"), QStringLiteral("###0-0000"), {}};
    QStringList celulas;
    for (int c = 0; c < kColunasRegionais; ++c) {
        const vtq::Value v = rs.Fields(c);
        if (v.isEmptyOrNull()) celulas << QString();
        else if (formatos[c].isEmpty()) celulas << rt::Str(v);
        else celulas << rt::Format(v, formatos[c]);
    }
    return celulas;
}

} // namespace home
