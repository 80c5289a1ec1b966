#pragma once
// The waste window's rule of a whole row: a waste is stored with its destination. The window asks
// for one (the destination box's rule, Caixa_Destino); the judge of the memorial and the import
// refuse a waste that has none, in that box's words.
#include "core/caixas.h"

namespace caixas {

// The destination picked from its list ("Descrição / Destinação do Resíduo"): one is required. Its
// code is part of the destination row's key, never Null in a stored row: the rule judges the
// window's pick and a waste stored without a destination row.
const Caixa& Caixa_Destino();

// The refusal of the waste `residuo` (its RESDU row) stored without a destination row: the window,
// the row, the destination's box and what to do.
QString Residuo_Sem_Destino(const Campo& residuo);

// Every waste of the memorial stored without a destination row, one refusal each, read on `banco`.
QStringList Recusas_Dos_Residuos(dao::Database& banco, qint32 nmuncp, double nseqnc);

} // namespace caixas
