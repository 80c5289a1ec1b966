#pragma once
// The sanitary sewage of a company's staff and the pollutant loads of a discharge: pure
// computations shared by the registration window and the effluent windows.
#include "platform/value.h"

#include <QString>
#include <functional>
#include <optional>

// Sewage flow of the staff, in m³ per day: staff × 0.056, rounded to two decimals.
double Vazao_Esgoto(double funcionarios);
// Sanitary use of the staff, in m³ per day: staff × 0.07, rounded to two decimals.
double Uso_Sanitario(double funcionarios);

// A unit of measure of the unit dictionary, as the load conversion reads it.
struct Unidade_Medida {
    double multiplicador = 0; // NCONVRMULTP, taken as a whole number (halves to even)
    QString sinal;            // ISINALOPERC: "+" (or empty) multiplies by the power of ten, else divides
    qint64 expoente = 0;      // NEXPNT
};

// A concentration as a parameter row holds it: mantissa, sign and power of ten.
struct Concentracao {
    vtq::Value mantissa; // Null when not given
    QString sinal;       // "+" or "-"
    vtq::Value expoente;
    // mantissa × 10^(sign power)
    double valor() const;
};

// One parameter row of a discharge.
struct Parametro_Poluente {
    qint64 polnt = 0;
    Concentracao bruta;
    vtq::Value unidadeBruta; // CUNIDDMEDDA
    Concentracao final_;
    vtq::Value unidadeFinal; // CUNIDDMEDDA1
};

// What a recomputation writes into the row; an empty member is left as it is.
struct Carga_Poluente {
    std::optional<double> cargaBruta;
    std::optional<double> cargaFinal;
    std::optional<double> eficiencia;
};

// The unit of a code, nothing when the dictionary has none (a Null code has none either).
using Buscar_Unidade = std::function<std::optional<Unidade_Medida>(const vtq::Value& codigo)>;

// The raw and final loads (kg per day) and the treatment efficiency of a parameter row for a
// discharge flow (m³ per day). Parameters 100 to 103 are left alone; 401 and 402 keep their
// loads; a raw concentration without its unit leaves the row alone, a final one without its unit
// leaves everything after the raw load; an empty raw concentration keeps the raw load and the
// efficiency. Units are looked up only where needed.
Carga_Poluente Calcular_Carga(const Parametro_Poluente& p, double vazao, const Buscar_Unidade& unidade);

// The efficiency as stored: 100 - final × 100 / raw, cut (not rounded) after three decimals from
// 10 to 100, two from 1, one from 0.1; anything else 0; then held in single precision.
double Eficiencia_Tratamento(double bruta, double final_);
