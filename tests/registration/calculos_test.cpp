// The pure computations of the registration: the sanitary flows, the pollutant loads of the
// sewage discharge's parameters (by the rule of core/derivados), the comma-typed numbers, and the
// postal code against the municipality.
#include "core/conversao.h"
#include "core/esgoto.h"
#include "platform/error.h"
#include "core/derivados.h"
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

// Units of a small dictionary: 1 "mg/L" (1, "-", 3), 2 "x20" (2, "+", 1), 3 a row that cannot
// convert (the window stops on it); any other code is unknown.
struct Dicionario {
    derivados::UnidadeLida operator()(qint64 codigo) const {
        if (codigo == 1) return {true, carga::Unidade_Da_Linha(1, "-", 3)};
        if (codigo == 2) return {true, carga::Unidade_Da_Linha(2, "+", 1)};
        if (codigo == 3) return {true, std::nullopt};
        return {};
    }
};

// A derived value as the cases write it: "" where the rule leaves the stored value, "Null", or
// the number as it is stored (the number its 15-digit text reads back as: equal, not near).
void esperar(const derivados::Derivado& d, const char* esperado, const char* nome) {
    SCOPED_TRACE(nome);
    ASSERT_EQ(d.has_value(), *esperado != 0);
    if (!d) return;
    if (QLatin1String(esperado) == QLatin1String("Null")) {
        EXPECT_TRUE(d->isNull());
        return;
    }
    ASSERT_FALSE(d->isEmptyOrNull());
    EXPECT_EQ(d->toDouble(), QByteArray(esperado).toDouble());
}

// A parameter row of the sewage discharge: raw and final mantissa, power (sign "+" for 0 and up,
// "-" below) and unit code.
QHash<QString, Value> linha(qint64 polnt, const Value& bruta, int expBruta, const Value& unidade, const Value& final_,
                            int expFinal, const Value& unidade1) {
    const auto sinal = [](int e) { return Value(QString::fromLatin1(e < 0 ? "-" : "+")); };
    return {{"NPOLNT", Value(polnt)},
            {"QCONCNBRUTA", bruta},
            {"ISINALCONCNBRUTA", sinal(expBruta)},
            {"QEXPNTCONCNBRUTA", Value(std::abs(expBruta))},
            {"CUNIDDMEDDA", unidade},
            {"QCONCNFINAL", final_},
            {"ISINALCONCNFINAL", sinal(expFinal)},
            {"QEXPNTCONCNFINAL", Value(std::abs(expFinal))},
            {"CUNIDDMEDDA1", unidade1}};
}

// The loads of a sewage parameter row over the staff's flow, which both loads use: a raw
// concentration not shown (blank or 0) has no raw load and no efficiency, whatever its unit; a
// unit the computation does not need (the raw one of such a row, the final one of a row that
// stops before it) stops nothing, even one that cannot convert. pH and the like (100 to 103) store
// no load and no efficiency, as their window stores none.
TEST(Esgoto, LoadsOfASewageParameterRow) {
    struct Caso {
        const char* caso;
        QHash<QString, Value> linha;
        const char *bruta, *final_, *eficiencia;
        bool semConversao = false;
    };
    const Value nulo = Value::null();
    const Caso casos[] = {
        {"one flow for both loads", linha(1, 2.5, 2, 1, 5, 1, 1), "0.35", "0.07", "80"},
        {"raw 0 and final 0, an unknown raw unit", linha(1, 0, 0, 99, 0, 0, 1), "Null", "0", "Null"},
        {"raw 0, a raw unit that cannot convert", linha(1, 0, 0, 3, 5, 0, 1), "Null", "0.007", "Null"},
        {"raw 0 and a final", linha(1, 0, 0, 99, 5, 0, 1), "Null", "0.007", "Null"},
        {"no raw concentration nor unit", linha(1, nulo, 0, nulo, 5, 1, 1), "Null", "0.07", "Null"},
        {"unknown raw unit: nothing, whatever the final", linha(1, 2.5, 2, 99, 5, 1, 3), "", "", ""},
        {"a raw unit that cannot convert", linha(1, 2.5, 2, 3, 5, 1, 1), "", "", "", true},
        {"a final unit that cannot convert", linha(1, 2.5, 2, 1, 5, 1, 3), "", "", "", true},
        {"unknown raw unit of a parameter 100 to 103", linha(101, 2.5, 2, 99, 5, 1, 1), "", "", ""},
        {"parameters 100 to 103: no load nor efficiency, a final unit that cannot convert",
         linha(102, 2.5, 2, 1, 5, 1, 3), "Null", "Null", "Null"},
        {"no final unit code: raw load only", linha(1, 2.5, 2, 1, 5, 1, nulo), "0.35", "", ""},
        {"a '+' unit multiplies", linha(1, 3, 0, 2, 3, 0, 2), "84", "84", "0"},
    };
    derivados::Vazoes esgoto;
    esgoto.continua = 1.4;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        const derivados::Cargas r = derivados::Cargas_Do_Parametro(
            [&](const char* coluna) { return c.linha.value(QString::fromLatin1(coluna)); }, esgoto, Dicionario{});
        esperar(r.bruta, c.bruta, "bruta");
        esperar(r.final_, c.final_, "final");
        esperar(r.eficiencia, c.eficiencia, "eficiência");
        EXPECT_EQ(r.semConversao, c.semConversao);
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

using Unidades = CadastroFixture;

// The unit rows as the shared lookup reads them, and the save's recomputation through it.
TEST_F(Unidades, AUnitRowConvertsWithWholeFactorsAndAHeadingCannotConvert) {
    exec("INSERT INTO DICNRUNIDDMEDDA (CUNIDDMEDDA, DUNIDDMEDDA, NCONVRMULTP, ISINALOPERC, NEXPNT) VALUES "
         "(99001, 'mg/L', 1, '-', 3), (99002, 'x', 2.5, NULL, 1), (99003, 'GRUPO', NULL, NULL, NULL)");
    const auto mgL = derivados::Ler_Unidade(99001);
    ASSERT_TRUE(mgL.conversao);
    EXPECT_EQ(mgL.conversao->multiplicador, 1);
    EXPECT_EQ(mgL.conversao->sinal, "-");
    EXPECT_EQ(mgL.conversao->expoente, 3);
    const auto x = derivados::Ler_Unidade(99002);
    ASSERT_TRUE(x.conversao);
    EXPECT_EQ(x.conversao->multiplicador, 2);
    EXPECT_EQ(x.conversao->sinal, "+");
    EXPECT_FALSE(derivados::Ler_Unidade(99009).existe);
    EXPECT_TRUE(derivados::Ler_Unidade(99003).existe);
    EXPECT_FALSE(derivados::Ler_Unidade(99003).conversao);

    derivados::Vazoes esgoto;
    esgoto.continua = 1.4;
    const auto row = linha(1, 2.5, 2, 99001, 5, 1, 99001);
    const auto campo = [&row](const char* coluna) { return row.value(QString::fromLatin1(coluna)); };
    const derivados::Cargas r = derivados::Cargas_Do_Parametro(campo, esgoto);
    EXPECT_NEAR(r.bruta.value_or(Value(-1)).toDouble(), 0.35, 1e-12);
    EXPECT_DOUBLE_EQ(r.eficiencia.value_or(Value(-1)).toDouble(), 80);
    // A heading cannot convert: nothing is derived, the window stops on its error.
    const auto cabecalho = linha(1, 2.5, 2, 99003, 5, 1, 99001);
    const derivados::Cargas h = derivados::Cargas_Do_Parametro(
        [&](const char* c) { return cabecalho.value(QString::fromLatin1(c)); }, esgoto);
    EXPECT_TRUE(h.semConversao);
    EXPECT_FALSE(h.bruta || h.final_ || h.eficiencia);
}

} // namespace
} // namespace cadastrotest
