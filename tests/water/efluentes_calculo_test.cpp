// The computations of the effluent windows, as tables of cases: the discharged flow, the
// periodicity, the pollutant loads and the treatment efficiency.
#include "core/carga_poluente.h"
#include "platform/error.h"
#include "water/efluentes.h"

#include <gtest/gtest.h>

namespace {

using carga::Fim;

// The first four fields are the texts as the window holds them, empty where nothing was typed.
// `limite` turns on the refusal of a recirculation above the sum of the other two flows, and an
// empty `esperado` stands for that refusal.
struct CasoVazao {
    const char *continua, *volume, *periodo, *recirculada;
    bool limite;
    std::optional<double> esperado;
};

TEST(EfluentesCalculo, DischargedFlow) {
    // The discontinuous part is volume times releases over days: 5 with "02/010" gives 5 * 2 / 10
    // = 1, so 11 in all. Two decimals are kept only when a recirculation is subtracted, so 10 +
    // 15/7 - 1 = 11.142857 becomes 11.14, while the same flows without it keep the full fraction.
    const CasoVazao casos[] = {
        {"10", "5", "02/010", "", false, 11.0},
        {"10", "5", "03/007", "1", true, 11.14},          // 10 + 15/7 - 1, rounded
        {"10", "5", "03/007", "", true, 10 + 15.0 / 7},   // no recirculation: not rounded
        {"10", "", "02/010", "", true, 10.0},              // no volume: no discontinuous part
        {"10", "5", "", "", true, 10.0},                   // no periodicity: no discontinuous part
        {"10", "5", "00/010", "", true, 10.0},             // no releases: no discontinuous part
        {"", "5", "02/010", "", true, 1.0},                // discontinuous only
        {"10", "5", "02/010", "11", true, 0.0},            // recirculation equal to the sum passes
        {"10", "5", "02/010", "11,01", true, std::nullopt}, // above the sum: refused with the limit
        {"10", "", "", "12", false, -2.0},                 // without the limit the difference is written
        {"99999,999", "", "", "0,5", false, 99999.5},      // 99999.499 rounded to two decimals
    };
    for (const auto& c : casos) {
        const auto v = efluentes::Vazao_Lancamento(c.continua, c.volume, c.periodo, c.recirculada, c.limite);
        // Presence is asserted before the value is read, because dereferencing an empty optional
        // is undefined. A failure here also ends the test, so later cases do not run.
        ASSERT_EQ(v.has_value(), c.esperado.has_value()) << c.continua << " " << c.recirculada;
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.esperado) << c.continua << " " << c.volume << " " << c.periodo;
        }
    }
    // Text that is no number throws, even with the limit off. An empty result therefore stays
    // reserved for the refused recirculation, and a caller has to handle both outcomes.
    EXPECT_THROW(efluentes::Vazao_Lancamento("dez", "", "", "", false), vtq::Error);
}

TEST(EfluentesCalculo, PeriodicityReadsOnlyReleasesSlashDays) {
    // At most two digits of releases and three of days are read, around exactly one slash:
    // "100/30" has too many releases digits and "1/3650" too many days digits. Shorter and
    // zero-padded numbers read alike.
    const std::pair<const char*, std::optional<std::pair<int, int>>> casos[] = {
        {"1/30", std::make_pair(1, 30)}, {"12/365", std::make_pair(12, 365)}, {"05/007", std::make_pair(5, 7)},
        {"1/2/3", std::nullopt},         {"130", std::nullopt},                {"100/30", std::nullopt},
        {"1/3650", std::nullopt},        {"a/30", std::nullopt},               {"", std::nullopt},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(efluentes::Ler_Periodicidade(texto), esperado) << texto;
    // Writing pads to two and three digits, so 1 and 30 give "01/030", a text the reader accepts
    // again.
    EXPECT_EQ(efluentes::Formatar_Periodicidade(1, 30), "01/030");
    EXPECT_EQ(efluentes::Formatar_Periodicidade(12, 365), "12/365");
    // The raw flow takes no recirculation: 10 + 15 * 2 / 30 = 11. Zero releases leave just the
    // continuous 10.
    EXPECT_DOUBLE_EQ(efluentes::Vazao_Bruta("10", "15", "02/030"), 11.0);
    EXPECT_DOUBLE_EQ(efluentes::Vazao_Bruta("10", "15", "00/030"), 10.0);
}

// mg/L: multiplier 1, divide by 10^3 (kg/m³).
const carga::Unidade kMgL = carga::Unidade_Da_Linha(1, "-", 3);

struct CasoCarga {
    const char* nome;
    carga::Entrada entrada;
    Fim fim;
    // Empty means that the result must be absent, which differs from 0.0: without a final
    // concentration the final load is a real 0, while for pH no load exists at all.
    std::optional<double> bruta, final_, eficiencia;
};

// Builds an input in mg/L on both sides, with each concentration given as a number and a power of
// ten. The default flows differ, 100 raw and 80 discharged, so a load computed with the wrong flow
// shows up: 250 mg/L is 0.25 kg/m³, times 100 gives 25, and 50 mg/L times 80 gives 4.
carga::Entrada entrada(qint64 codigo, std::optional<double> bruta, double expBruta, std::optional<double> final_,
                       double expFinal, double vazao = 100, std::optional<double> lancamento = 80) {
    carga::Entrada e;
    e.npolnt = codigo;
    e.concBruta = bruta;
    e.expBruta = expBruta;
    e.unidadeBruta = kMgL;
    e.concFinal = final_;
    e.expFinal = expFinal;
    e.unidadeFinal = kMgL;
    e.vazaoBruta = vazao;
    e.vazaoLancamento = lancamento;
    return e;
}

// Works on its own copy of the input and replaces both units together, so the two concentrations
// stay comparable.
carga::Entrada emUnidade(carga::Entrada e, const carga::Unidade& u) {
    e.unidadeBruta = u;
    e.unidadeFinal = u;
    return e;
}

TEST(EfluentesCalculo, LoadsAndEfficiency) {
    // These three inputs lack one piece each. The raw side is computed first: without its unit
    // nothing comes out, while without the final unit the raw load of 25 is still delivered.
    auto semBruta = entrada(106, 250, 0, 50, 0);
    semBruta.unidadeBruta.reset();
    auto semFinal = entrada(106, 250, 0, 50, 0);
    semFinal.unidadeFinal.reset();
    auto semLancamento = entrada(106, 250, 0, 50, 0, 100, std::nullopt);
    // Efficiency compares concentrations, not loads: 250 against 50 gives 80, where the loads 25
    // and 4 would give 84. That is why it stays 80 when the discharged flow is missing and the
    // final load is 0. With a "+" unit of multiplier 2 and exponent 1, a concentration of 3 at
    // flow 1 loads 3 * 2 * 10 = 60.
    const CasoCarga casos[] = {
        {"raw 2.5e2 and final 5e1 mg/L, flow 100, discharged 80", entrada(106, 2.5, 2, 5, 1), Fim::Completo, 25.0,
         4.0, 80.0},
        {"negative exponents", entrada(106, 4, -3, 2, -3), Fim::Completo, 100 * 4e-6, 80 * 2e-6, 50.0},
        {"one flow for both loads (the sewage discharge)", entrada(1, 2.5, 2, 5, 1, 1.4, 1.4), Fim::Completo, 0.35,
         0.07, 80.0},
        {"final with a negative power", entrada(1, 2.5, 2, 5, -2, 1.4, 1.4), Fim::Completo, 0.35, 0.00007, 99.98},
        {"a '+' unit multiplies", emUnidade(entrada(1, 3, 0, 3, 0, 1, 1), carga::Unidade_Da_Linha(2, "+", 1)),
         Fim::Completo, 60.0, 60.0, 0.0},
        {"a blank unit sign multiplies", emUnidade(entrada(1, 4, 0, 1, 0, 2, 2), carga::Unidade_Da_Linha(1, "", 0)),
         Fim::Completo, 8.0, 2.0, 75.0},
        {"pH: nothing", entrada(100, 7, 0, 7, 0), Fim::SemCalculo, {}, {}, {}},
        {"floating matter: nothing", entrada(103, 1, 0, 1, 0), Fim::SemCalculo, {}, {}, {}},
        {"settleable solids: nothing", entrada(102, 1, 0, 1, 0), Fim::SemCalculo, {}, {}, {}},
        {"coliforms: efficiency only", entrada(401, 1000, 0, 10, 0), Fim::Completo, {}, {}, 99.0},
        {"raw unit missing: nothing", semBruta, Fim::SemUnidadeBruta, {}, {}, {}},
        {"final unit missing: raw load only", semFinal, Fim::SemUnidadeFinal, 25.0, {}, {}},
        {"no final concentration: final load 0, efficiency 100", entrada(106, 250, 0, {}, 0), Fim::Completo, 25.0,
         0.0, 100.0},
        {"no raw concentration: final side only", entrada(106, {}, 0, 50, 0), Fim::Completo, {}, 4.0, {}},
        {"no concentration at all: final load 0", entrada(106, {}, 0, {}, 0), Fim::Completo, {}, 0.0, {}},
        {"no discharged flow: final load 0", semLancamento, Fim::Completo, 25.0, 0.0, 80.0},
        {"equal concentrations: 0", entrada(106, 50, 0, 50, 0), Fim::Completo, 5.0, 4.0, 0.0},
        {"final above raw: 0", entrada(106, 50, 0, 60, 0), Fim::Completo, 5.0, 80 * 0.06, 0.0},
        {"raw 0, final not: incoherent units", entrada(106, 0, 0, 60, 0), Fim::UnidadesIncoerentes, 0.0, 80 * 0.06,
         {}},
    };
    for (const auto& c : casos) {
        const carga::Resultado r = carga::Calcular(c.entrada);
        EXPECT_EQ(r.fim, c.fim) << c.nome;
        ASSERT_EQ(r.cargaBruta.has_value(), c.bruta.has_value()) << c.nome;
        if (r.cargaBruta) {
            // The loads are products of binary fractions and get a small absolute tolerance; the
            // efficiency below is already cut to few decimals and is compared as a double.
            EXPECT_NEAR(*r.cargaBruta, *c.bruta, 1e-12) << c.nome;
        }
        ASSERT_EQ(r.cargaFinal.has_value(), c.final_.has_value()) << c.nome;
        if (r.cargaFinal) {
            EXPECT_NEAR(*r.cargaFinal, *c.final_, 1e-12) << c.nome;
        }
        ASSERT_EQ(r.eficiencia.has_value(), c.eficiencia.has_value()) << c.nome;
        if (r.eficiencia) {
            EXPECT_DOUBLE_EQ(*r.eficiencia, *c.eficiencia) << c.nome;
        }
    }
}

TEST(EfluentesCalculo, EfficiencyIsCutNotRounded) {
    // The number of decimals kept depends on the size: three from 10 up, two from 1 up to 10, one
    // below 1. So 83.3333 gives 83.333, 5.678 gives 5.67 and 0.456 gives 0.4, while 0.09 falls to
    // 0. Values below 0 or above 100 also give 0.
    const std::pair<double, double> casos[] = {
        {100 - 100.0 / 6, 83.333}, {5.678, 5.67}, {0.456, 0.4}, {100, 100}, {99.99999, 99.999},
        {9.999, 9.99},             {10, 10},      {0.09, 0},    {-25, 0},
        {100 - 6.5433, 93.456},    {100 - 94.322, 5.67},         {100 - 99.433, 0.5},
        {100 - 99.95, 0},          {100 - 100.0 / 3, 66.666},
        {120, 0}, // a negative final concentration: no efficiency above 100
    };
    for (const auto& [e, esperado] : casos)
        EXPECT_DOUBLE_EQ(carga::Cortar_Eficiencia(e), esperado) << e;
}

TEST(EfluentesCalculo, UnitFactorsAreWholeNumbers) {
    // Multiplier and exponent lose their fraction instead of being rounded, so a multiplier of 0.4
    // becomes 0 and 2.5 becomes 2. A blank sign is stored as "+".
    EXPECT_EQ(carga::Unidade_Da_Linha(0.4, "+", 0).multiplicador, 0);
    EXPECT_EQ(carga::Unidade_Da_Linha(2.5, "+", 0).multiplicador, 2);
    EXPECT_EQ(carga::Unidade_Da_Linha(1, "", 2.5).sinal, "+");
    EXPECT_EQ(carga::Unidade_Da_Linha(1, "", 2.5).expoente, 2);
    // The sign picks the direction of the same power: "-" with 3 divides, 250 / 1000 = 0.25, and
    // "+" with 3 multiplies, 2 * 1000 = 2000.
    EXPECT_DOUBLE_EQ(carga::Converter(250, kMgL), 0.25);
    EXPECT_DOUBLE_EQ(carga::Converter(2, carga::Unidade_Da_Linha(1, "+", 3)), 2000);
    // The sign and the digits come as separate texts. A missing sign counts as positive and
    // missing digits as exponent 0, which leaves a concentration unchanged.
    EXPECT_DOUBLE_EQ(carga::Expoente("-", "3"), -3);
    EXPECT_DOUBLE_EQ(carga::Expoente("", "3"), 3);
    EXPECT_DOUBLE_EQ(carga::Expoente("+", ""), 0);
}

} // namespace
