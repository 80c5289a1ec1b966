/*
 * Turns concentrations and flows into pollutant loads in kg/d and a treatment efficiency in
 * percent, with no database access. Calcular handles a whole parameter: it converts each
 * concentration through Converter, multiplies it by its flow and cuts the efficiency with
 * Cortar_Eficiencia. It stops at the first obstacle, records it in fim and keeps the results
 * already filled in, which is why the raw load comes before the check of the final unit.
 */
#include "core/carga_poluente.h"

#include "core/conversao.h"
#include "platform/runtime.h"

#include <charconv>
#include <cmath>

namespace carga {

Unidade Unidade_Da_Linha(double multiplicador, const QString& sinal, double expoente) {
    Unidade u;
    u.multiplicador = rt::Round(multiplicador);
    u.sinal = sinal.trimmed().isEmpty() ? QStringLiteral("+") : sinal.trimmed();
    u.expoente = rt::Round(expoente);
    return u;
}

double Como_Gravado(double v) {
    return Valor_Numerico(rt::numberText(v)).toDouble();
}

double Converter(double concentracao, const Unidade& u) {
    const double potencia = std::pow(10.0, u.expoente);
    return u.sinal == QLatin1String("+") ? concentracao * u.multiplicador * potencia
                                         : concentracao * u.multiplicador / potencia;
}

double Expoente(const QString& sinal, const QString& expoente) {
    return rt::Val(sinal.trimmed() + expoente.trimmed());
}

double Vazao_Bruta(double continua, double volume, int vezes, int dias) {
    double descontinua = 0;
    if (volume != 0 && vezes != 0 && dias != 0) descontinua = volume * vezes / dias;
    return continua + descontinua;
}

double Cortar_Eficiencia(double e) {
    // The negated test also sends NaN to 0. From here 66.6666666666667 keeps 6 characters,
    // "66.666", and 9.876 keeps 4, "9.87".
    if (!(e >= 0.1) || e > 100) return 0;
    const int tamanho = e >= 10 ? 6 : e >= 1 ? 4 : 3;
    const QString texto = QString::number(e, 'f', 15 - int(std::floor(std::log10(e))) - 1);
    // The 15 significant digits of the number, cut, then kept in single precision.
    const float simples = QStringView(texto).left(tamanho).toFloat();
    char buf[32];
    // The shortest text that names the float is read back as a double: 66.666 stays 66.666, where
    // widening the float directly would bring in its binary tail.
    const auto r = std::to_chars(buf, buf + sizeof buf, simples);
    return QByteArray(buf, int(r.ptr - buf)).toDouble();
}

Resultado Calcular(const Entrada& e) {
    Resultado r;
    if (e.concBruta && !e.unidadeBruta) {
        r.fim = Fim::SemUnidadeBruta;
        return r;
    }
    if (e.npolnt >= 100 && e.npolnt <= 103) {
        r.fim = Fim::SemCalculo;
        return r;
    }
    const bool escreveCarga = e.npolnt != 401 && e.npolnt != 402;
    double cr = 0;
    if (e.concBruta) {
        cr = Converter(*e.concBruta * std::pow(10.0, e.expBruta), *e.unidadeBruta);
        if (escreveCarga) r.cargaBruta = e.vazaoBruta * cr;
    }
    if (!e.unidadeFinal) {
        r.fim = Fim::SemUnidadeFinal;
        return r;
    }
    double cf = 0;
    double lf = 0;
    if (e.concFinal) {
        cf = Converter(*e.concFinal * std::pow(10.0, e.expFinal), *e.unidadeFinal);
        lf = e.vazaoLancamento ? *e.vazaoLancamento * cf : 0;
    }
    if (escreveCarga) r.cargaFinal = lf;
    if (e.concBruta) {
        // Equality is tested first, so two zero concentrations give an efficiency of 0 instead of
        // dividing 0 by 0.
        if (cf == cr) {
            r.eficiencia = 0;
        } else if (cf != 0 && cr == 0) {
            r.fim = Fim::UnidadesIncoerentes;
            return r;
        } else {
            r.eficiencia = Cortar_Eficiencia(100 - cf * 100 / cr);
        }
    }
    return r;
}

} // namespace carga
