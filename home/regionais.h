#pragma once
// The agency's regional offices (reference table REGNL): the head office (number 1) and the
// offices listed to the public, with their cells as the main menu's panel shows them.
#include "platform/dao.h"

#include <QString>
#include <QStringList>

namespace home {

constexpr int kColunasRegionais = 10;
// Headings and widths (twips) of the ten columns.
QStringList Titulos_Regionais();
QList<int> Larguras_Regionais();

// The offices listed besides the head office: numbers below 100 except 0, 1, 2, 8 and 20.
QString Filtro_Regionais();
// Select list of the ten columns, in their order.
QString Colunas_Regionais();
// The ten cells of the current row: Null as "", postal code "00000-000", area codes "000",
// telephone and fax "###0-0000", the rest as stored.
QStringList Celulas_Regional(dao::Recordset& rs);

} // namespace home
