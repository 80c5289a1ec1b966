#pragma once
// The pollutant loads of a stored parameter row of the sanitary-sewage discharge, recomputed by
// the registration save for the discharge's new flow with the rules of core/carga_poluente.
#include "core/carga_poluente.h"
#include "platform/value.h"

#include <functional>

// A column of the parameter row (AGUAPOLNT) by name.
using Campo_Parametro = std::function<vtq::Value(const char* coluna)>;
using Buscar_Unidade = std::function<std::optional<carga::Unidade>(qint64 codigo)>;

// The raw and final loads and the efficiency of the row for the sewage flow (m³/d), which both
// loads use: the sewage discharge has no discontinuous release and no recirculation. Unlike the
// parameter window, a raw concentration of 0 looks up no unit: whatever the unit, it converts
// to 0. Units are looked up in the order of the computation, and only where it needs them.
carga::Resultado Carga_Do_Esgoto(const Campo_Parametro& campo, double vazao,
                                 const Buscar_Unidade& unidade = carga::Ler_Unidade);
