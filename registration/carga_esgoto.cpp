/*
 * Builds the input of carga::Calcular from one stored parameter row, with the sewage flow as both
 * raw and final flow. The raw concentration is read first, with its unit, and the final one after
 * it. Two cases return early with only r.fim set: a raw unit that is not found, and a parameter
 * numbered 100 to 103.
 */
#include "registration/carga_esgoto.h"

#include "platform/runtime.h"

namespace {

bool preenchido(const vtq::Value& v) {
    return !v.isEmptyOrNull() && !v.toString().trimmed().isEmpty();
}

// Null reads as an empty text, so it gives code 0.
qint64 codigoDe(const vtq::Value& v) {
    return qint64(rt::Val(v.isEmptyOrNull() ? QString() : v.toString()));
}

} // namespace

carga::Resultado Carga_Do_Esgoto(const Campo_Parametro& campo, double vazao, const Buscar_Unidade& unidade) {
    carga::Entrada e;
    carga::Resultado r;
    e.npolnt = rt::CLng(campo("NPOLNT"));
    if (preenchido(campo("QCONCNBRUTA"))) {
        e.concBruta = campo("QCONCNBRUTA").toDouble();
        e.expBruta = carga::Expoente(campo("ISINALCONCNBRUTA").toString(), campo("QEXPNTCONCNBRUTA").toString());
        if (*e.concBruta == 0) {
            e.unidadeBruta = carga::Unidade{0, QStringLiteral("+"), 0};
        } else {
            e.unidadeBruta = unidade(codigoDe(campo("CUNIDDMEDDA")));
            if (!e.unidadeBruta) {
                r.fim = carga::Fim::SemUnidadeBruta;
                return r;
            }
        }
    }
    // Tested after the raw unit: a row of 100 to 103 without one ends as SemUnidadeBruta.
    if (e.npolnt >= 100 && e.npolnt <= 103) {
        r.fim = carga::Fim::SemCalculo;
        return r;
    }
    if (preenchido(campo("QCONCNFINAL"))) {
        e.concFinal = campo("QCONCNFINAL").toDouble();
        e.expFinal = carga::Expoente(campo("ISINALCONCNFINAL").toString(), campo("QEXPNTCONCNFINAL").toString());
    }
    e.unidadeFinal = unidade(codigoDe(campo("CUNIDDMEDDA1")));
    e.vazaoBruta = vazao;
    e.vazaoLancamento = vazao;
    return carga::Calcular(e);
}
