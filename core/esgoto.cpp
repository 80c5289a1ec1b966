#include "core/esgoto.h"

#include "platform/runtime.h"

#include <cmath>

namespace {

// The legacy rounding of the flows: formatted with two decimals (halves away from zero) and
// read back.
double duasCasas(double v) {
    return rt::CDbl(vtq::Value(rt::Format(vtq::Value(v), QStringLiteral("############0.00"))));
}

double potencia(double expoente) {
    return std::pow(10.0, expoente);
}

double converter(double c, const Unidade_Medida& u) {
    return u.sinal == QLatin1String("+") ? c * u.multiplicador * potencia(double(u.expoente))
                                         : c * u.multiplicador / potencia(double(u.expoente));
}

// Cuts the decimal text of v (15 significant digits) after `casas` decimals.
double cortar(double v, int casas) {
    QString t = QString::number(v, 'f', 15 - int(std::floor(std::log10(std::fabs(v)))) - 1);
    const int ponto = t.indexOf(QLatin1Char('.'));
    if (ponto >= 0) t = t.left(ponto + 1 + casas);
    return t.toDouble();
}

} // namespace

double Vazao_Esgoto(double funcionarios) {
    return duasCasas(funcionarios * 0.056);
}

double Uso_Sanitario(double funcionarios) {
    return duasCasas(funcionarios * 0.07);
}

double Concentracao::valor() const {
    const double expo = rt::Val(sinal + expoente.toString());
    return mantissa.toDouble() * potencia(expo);
}

double Eficiencia_Tratamento(double bruta, double final_) {
    const double e = 100.0 - final_ * 100.0 / bruta;
    double cortada;
    if (e >= 10 && e <= 100)
        cortada = cortar(e, 3);
    else if (e >= 1 && e < 10)
        cortada = cortar(e, 2);
    else if (e >= 0.1 && e < 1)
        cortada = cortar(e, 1);
    else
        return 0;
    // Single precision, as its seven significant digits read.
    return QString::number(float(cortada), 'g', 7).toDouble();
}

Carga_Poluente Calcular_Carga(const Parametro_Poluente& p, double vazao, const Buscar_Unidade& unidade) {
    Carga_Poluente r;
    const bool brutaVazia = p.bruta.mantissa.isEmptyOrNull();
    Unidade_Medida u1; // multiplier and power 0 when the raw unit is not looked up
    if (!brutaVazia && p.bruta.mantissa.toDouble() != 0) {
        const auto u = unidade(p.unidadeBruta);
        if (!u) return r;
        u1 = *u;
        if (u1.sinal.isEmpty()) u1.sinal = QStringLiteral("+");
    }
    if (p.polnt >= 100 && p.polnt <= 103) return r;
    const bool semCarga = p.polnt == 401 || p.polnt == 402;

    double c1 = 0;
    if (!brutaVazia) {
        c1 = converter(p.bruta.valor(), u1);
        if (!semCarga) r.cargaBruta = vazao * c1;
    }

    const auto u2 = unidade(p.unidadeFinal);
    if (!u2) return r;
    Unidade_Medida uf = *u2;
    if (uf.sinal.isEmpty()) uf.sinal = QStringLiteral("+");
    double f1 = 0;
    if (!p.final_.mantissa.isEmptyOrNull()) f1 = converter(p.final_.valor(), uf);
    if (!semCarga) r.cargaFinal = f1 * vazao;

    if (brutaVazia) return r;
    if (f1 == c1) {
        r.eficiencia = 0;
        return r;
    }
    if (c1 == 0) return r;
    r.eficiencia = Eficiencia_Tratamento(c1, f1);
    return r;
}
