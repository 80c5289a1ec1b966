#include "core/esgoto.h"

#include "platform/runtime.h"

namespace {

// The legacy rounding of the flows: formatted with two decimals (halves away from zero) and
// read back.
double duasCasas(double v) {
    return rt::CDbl(vtq::Value(rt::Format(vtq::Value(v), QStringLiteral("############0.00"))));
}

} // namespace

double Vazao_Esgoto(double funcionarios) {
    return duasCasas(funcionarios * 0.056);
}

double Uso_Sanitario(double funcionarios) {
    return duasCasas(funcionarios * 0.07);
}

QString Balanco_Uso_Sanitario(double funcionarios) {
    return rt::Format(vtq::Value(Uso_Sanitario(funcionarios)), QStringLiteral("########0.00"));
}

QString Balanco_Efluente_Sanitario(const vtq::Value& vazao) {
    return rt::Format(vazao, QStringLiteral("########0.00"));
}
