// The pure computations of the registration: the sanitary flows, the pollutant loads and the
// efficiency, the comma-typed numbers, and the postal code against the municipality.
#include "core/conversao.h"
#include "core/esgoto.h"
#include "tests/registration/cadastro_fixture.h"

#include <QHash>
#include <cmath>

namespace cadastrotest {
namespace {

TEST(Esgoto, FlowAndUseOfTheStaffRoundedToHundredths) {
    struct Caso {
        double funcionarios, vazao, uso;
    };
    for (const Caso& c : {Caso{0, 0, 0}, Caso{1, 0.06, 0.07}, Caso{7, 0.39, 0.49}, Caso{25, 1.4, 1.75},
                          Caso{45, 2.52, 3.15}, Caso{99999 * 2, 11199.89, 13999.86}}) {
        EXPECT_DOUBLE_EQ(Vazao_Esgoto(c.funcionarios), c.vazao) << c.funcionarios;
        EXPECT_DOUBLE_EQ(Uso_Sanitario(c.funcionarios), c.uso) << c.funcionarios;
    }
}

TEST(Esgoto, EfficiencyIsCutNotRounded) {
    struct Caso {
        double bruta, final_, eficiencia;
    };
    // 100 - final * 100 / bruta
    for (const Caso& c : {Caso{100, 6.5433, 93.456}, Caso{100, 94.322, 5.67}, Caso{100, 99.433, 0.5},
                          Caso{100, 99.95, 0}, Caso{100, 120, 0}, Caso{100, 0, 100}, Caso{3, 1, 66.666}}) {
        EXPECT_NEAR(Eficiencia_Tratamento(c.bruta, c.final_), c.eficiencia, 1e-9) << c.bruta << " " << c.final_;
    }
}

// Units of a small dictionary: 1 "mg/L" (1, "-", 3), 2 "x20" (2, "+", 1), 3 empty sign (1, "", 0).
std::optional<Unidade_Medida> unidade(const Value& codigo) {
    static const QHash<qint64, Unidade_Medida> units{
        {1, {1, QStringLiteral("-"), 3}}, {2, {2, QStringLiteral("+"), 1}}, {3, {1, QString(), 0}}};
    if (codigo.isEmptyOrNull() || !units.contains(codigo.toLongLong())) return std::nullopt;
    return units.value(codigo.toLongLong());
}

Concentracao conc(const Value& m, const char* sinal, int expoente) {
    return {m, QString::fromLatin1(sinal), Value(expoente)};
}

TEST(Esgoto, LoadsAndEfficiencyOfAParameterRow) {
    struct Caso {
        const char* caso;
        Parametro_Poluente p;
        double vazao;
        std::optional<double> bruta, final_, eficiencia;
    };
    const Value nulo = Value::null();
    const Caso casos[] = {
        {"both mg/L", {1, conc(2.5, "+", 2), 1, conc(5, "+", 1), 1}, 1.4, 0.35, 0.07, 80},
        {"negative power of the final", {1, conc(2.5, "+", 2), 1, conc(5, "-", 2), 1}, 1.4, 0.35, 0.00007, 99.98},
        {"a '+' unit multiplies", {1, conc(3, "+", 0), 2, conc(3, "+", 0), 2}, 1, 60, 60, 0},
        {"an empty sign counts as '+'", {1, conc(4, "+", 0), 3, conc(1, "+", 0), 3}, 2, 8, 2, 75},
        {"parameters 100 to 103 are left alone", {102, conc(2.5, "+", 2), 1, conc(5, "+", 1), 1}, 1.4, {}, {}, {}},
        {"401 and 402 keep their loads", {401, conc(2.5, "+", 2), 1, conc(5, "+", 1), 1}, 1.4, {}, {}, 80},
        {"no raw concentration", {1, conc(nulo, "+", 0), 1, conc(5, "+", 1), 1}, 1.4, {}, 0.07, {}},
        {"no concentration at all", {1, conc(nulo, "+", 0), 1, conc(nulo, "+", 0), 1}, 1.4, {}, 0, {}},
        {"raw 0 needs no unit", {1, conc(0, "+", 0), 99, conc(0, "+", 0), 1}, 1.4, 0, 0, 0},
        {"raw 0 and a final", {1, conc(0, "+", 0), 99, conc(5, "+", 0), 1}, 1.4, 0, 0.007, {}},
        {"unknown raw unit", {1, conc(2.5, "+", 2), 99, conc(5, "+", 1), 1}, 1.4, {}, {}, {}},
        {"unknown final unit", {1, conc(2.5, "+", 2), 1, conc(5, "+", 1), 99}, 1.4, 0.35, {}, {}},
        {"no final unit", {1, conc(2.5, "+", 2), 1, conc(5, "+", 1), nulo}, 1.4, 0.35, {}, {}},
        {"final above raw", {1, conc(1, "+", 0), 1, conc(2, "+", 0), 1}, 1, 0.001, 0.002, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const Carga_Poluente r = Calcular_Carga(c.p, c.vazao, unidade);
        ASSERT_EQ(r.cargaBruta.has_value(), c.bruta.has_value());
        if (c.bruta) {
            EXPECT_NEAR(*r.cargaBruta, *c.bruta, 1e-12);
        }
        ASSERT_EQ(r.cargaFinal.has_value(), c.final_.has_value());
        if (c.final_) {
            EXPECT_NEAR(*r.cargaFinal, *c.final_, 1e-12);
        }
        ASSERT_EQ(r.eficiencia.has_value(), c.eficiencia.has_value());
        if (c.eficiencia) {
            EXPECT_NEAR(*r.eficiencia, *c.eficiencia, 1e-9);
        }
    }
}

TEST(Conversao, NumbersTypedWithTheDecimalComma) {
    struct Caso {
        const char* texto;
        std::optional<double> numero;
    };
    for (const Caso& c : {Caso{"1500,5", 1500.5}, Caso{" 7 ", 7.0}, Caso{",5", 0.5}, Caso{"5,", 5.0},
                          Caso{",", 0.0}, Caso{"99999999,99", 99999999.99}, Caso{"-2,25", -2.25},
                          Caso{"", std::nullopt}, Caso{"   ", std::nullopt}, Caso{"1,2,3", std::nullopt},
                          Caso{"1a", std::nullopt}, Caso{"1 000", std::nullopt}}) {
        EXPECT_EQ(Numero_Decimal(QString::fromUtf8(c.texto)), c.numero) << c.texto;
    }
}

using Cep = CadastroFixture;

TEST_F(Cep, APostalCodeBelongsToTheMunicipalityThroughAnyOfItsPatterns) {
    exec("INSERT INTO CEP (NMUNCP, CCEP, NREGNL) VALUES (150, '13465', 8)");
    struct Caso {
        qint32 municipio;
        const char* cep;
        bool valido;
        qint32 regional;
    };
    const Caso casos[] = {
        {350, "07010-100", true, 7},  // "070**"
        {150, "13460-000", true, 3},  // "1346*"
        {150, "13479-999", true, 3},  // "1347*"
        {150, "13465-000", true, 3},  // "1346*" and "13465": either passes
        {150, "13480-000", false, -1},
        {100, "17800-123", true, 5},  // "17800"
        {100, "17801-000", false, -1},
        {150, "07010-100", false, -1}, // listed for another municipality only
        {350, "", false, -1},
        {350, "_____-___", false, -1},
    };
    for (const Caso& c : casos) {
        qint32 regional = -1;
        QString resposta = QStringLiteral("x");
        consscep(QString::fromLatin1(c.cep), c.municipio, regional, resposta);
        EXPECT_EQ(resposta, c.valido ? QString() : QStringLiteral("Cep Inválido")) << c.municipio << " " << c.cep;
        EXPECT_EQ(regional, c.regional) << c.municipio << " " << c.cep;
    }
}

} // namespace
} // namespace cadastrotest
