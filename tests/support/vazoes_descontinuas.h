#pragma once
// Discharges whose discontinuous flow the window's grid and the printed memorial show: each with
// the text its derivation gives at the 15 significant digits shown of every flow, never worked
// back from the discharged flow the window rounds to two decimals.
#include "core/derivados.h"

#include <QtGlobal>

namespace testsupport {

struct VazaoDescontinua {
    double continua, volume;
    qint64 periodicidade;
    double recirculada;
    const char* descontinua; // as shown

    // The discharged flow the window stores of these flows.
    double lancada() const {
        derivados::Vazoes v;
        v.continua = continua;
        v.volume = volume;
        v.periodicidade = periodicidade;
        v.recirculada = recirculada;
        return derivados::Vazao_Lancada(v);
    }
};

inline constexpr VazaoDescontinua kVazoesDescontinuas[] = {
    {5, 0.002, 1001, 1, "0,002"},                         // 5,002 - 1 discharged as 4
    {54321.123, 813.698, 1003, 2.25, "271,232666666667"}, // a large continuous flow beside it
    {1, 10, 1003, 0.5, "3,33333333333333"},               // 10 ÷ 3
};

} // namespace testsupport
