#pragma once
// The waste window's rule of a whole row: a waste is stored with its destination. The window asks
// for one (its destination box's declared rule, core/caixas_residuos.cpp); the judge of the
// memorial and the import refuse a waste that has none, in that box's words.
#include "core/caixas.h"

namespace caixas {

// The refusal of the waste `residuo` (its RESDU row) stored without a destination row: the window,
// the row, the destination's box and what to do.
QString Residuo_Sem_Destino(const Campo& residuo);

// Every waste of the memorial stored without a destination row, one refusal each, read on `banco`.
QStringList Recusas_Dos_Residuos(dao::Database& banco, qint32 nmuncp, double nseqnc);

} // namespace caixas
