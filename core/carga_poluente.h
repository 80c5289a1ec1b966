#pragma once
// The pollutant loads of a discharge parameter and the efficiency of its treatment.
//
// A concentration is a mantissa times a power of ten, given in a unit of DICNRUNIDDMEDDA whose
// row turns it into kg/m³: multiplied by a flow in m³/d it gives a load in kg/d. This is the
// arithmetic; what a stored parameter row derives from it, for every window and the transfer file,
// is core/derivados's.
#include <QString>
#include <optional>

namespace carga {

// The conversion of a unit: M × 10^N when the sign is "+", M / 10^N otherwise.
struct Unidade {
    double multiplicador = 1; // whole number (the stored factor rounded half to even)
    QString sinal = QStringLiteral("+");
    double expoente = 0; // whole number (rounded like the factor)
};
// The unit as its row stores it: factor and exponent rounded half to even, a blank sign "+".
Unidade Unidade_Da_Linha(double multiplicador, const QString& sinal, double expoente);

struct Entrada {
    qint64 npolnt = 0;
    std::optional<double> concBruta;        // mantissa; nothing when blank
    double expBruta = 0;                    // exponent of ten, with its sign
    std::optional<Unidade> unidadeBruta;    // nothing when its row is missing
    std::optional<double> concFinal;
    double expFinal = 0;
    std::optional<Unidade> unidadeFinal;
    double vazaoBruta = 0;                  // continuous flow plus the daily discontinuous volume
    std::optional<double> vazaoLancamento;  // discharged flow; nothing when blank
};

enum class Fim {
    Completo,
    SemUnidadeBruta,     // a raw concentration whose unit has no row: nothing computed
    SemCalculo,          // pH, temperature, settleable solids, floating matter: nothing computed
    SemUnidadeFinal,     // the final unit has no row: only the raw load
    UnidadesIncoerentes  // a final concentration over a raw one of 0: loads, no efficiency
};

// What the computation gives, in the order it is written: raw load, final load, efficiency.
// A value left empty is not written (its field or column keeps what it had).
struct Resultado {
    Fim fim = Fim::Completo;
    std::optional<double> cargaBruta;
    std::optional<double> cargaFinal;
    std::optional<double> eficiencia;
};

Resultado Calcular(const Entrada& e);

// A computed value as the parameter window shows it (15 significant digits) and stores it back
// from its box.
double Como_Gravado(double v);
// The concentration in kg/m³.
double Converter(double concentracao, const Unidade& u);
// The efficiency as shown and stored: its decimal text (15 significant digits) cut to 6 characters
// from 10 to 100, 4 from 1, 3 from 0,1 (truncated, not rounded: three, two and one decimals), read
// back in single precision; 0 below 0,1 (a final concentration above the raw one) and above 100
// (a negative final concentration).
double Cortar_Eficiencia(double e);
// The exponent written as a sign text followed by an exponent text ("-" and "3" give -3; a
// blank sign counts as "+"; a blank exponent as 0).
double Expoente(const QString& sinal, const QString& expoente);
// The gross flow in m³/d: the continuous flow plus volume × releases ÷ days (no discontinuous
// part without a volume or releases).
double Vazao_Bruta(double continua, double volume, int vezes, int dias);

} // namespace carga
