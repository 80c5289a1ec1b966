// The agency's analysis fee of a memorial.
#include "delivery/taxa.h"
#include "tests/menu/memoriais.h"
#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

using testsupport::Memoriais;
using testsupport::ProgramFolder;
using vtq::Value;

namespace {

// Input for one fee calculation, filled by position in the tests: activity code, objeto, micro,
// five areas, then cost. Fields left out at the end keep their defaults, which stand for a
// full-price LO of a company that is not a micro-enterprise, with zero areas and no cost.
// Reordering the members silently changes the meaning of every initializer list below.
struct Memorial {
    // Seven digits of activity followed by a three-digit sub-code, so 4100901001 is activity
    // 4100901, sub-code 001. The tests write it as a double because such values can exceed a
    // 32-bit integer, while a double still holds them exactly.
    Value cibge;
    QString objeto = QStringLiteral("LO");
    QString micro = QStringLiteral("N");
    // The cost starts as null rather than 0, so a case can tell a cost never given from one given
    // as zero.
    Value construida = 0, livre = 0, equipamento = 0, lavra = 0, terreno = 0, custo = Value::null();
};

class TaxaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        banco = dao::Database::Open(folder.databasePath());
        db = std::make_unique<Memoriais>(banco);
    }
    // Each call stores a new memorial under municipality 50 and leaves the earlier ones in place.
    // The UPDATEs need the rows that memorial() creates, since an UPDATE matching no row changes
    // nothing.
    delivery::Taxa taxa(const Memorial& m) {
        ++seq;
        db->memorial(50, seq, QStringLiteral("Empresa"), 0);
        db->exec("UPDATE EMPRS SET CIBGE=?, SMICROEMPRS=? WHERE NMUNCP=50 AND NSEQNC=?", {m.cibge, m.micro, seq});
        db->exec("UPDATE EMPRSQUEST SET DOBJTO=? WHERE NMUNCP=50 AND NSEQNC=?", {m.objeto, seq});
        // The areas are bound as given, so a null or negative value reaches the table unchanged
        // and it is the calculation that has to deal with it.
        db->exec("UPDATE EMPRSINVNT SET QAREACONST=?, QAREAARLIVRE=?, QAREAEQUPMNOVO=?, QAREALAVRA=?, QAREATERRN=?, "
                 "VCUSTO=? WHERE NMUNCP=50 AND NSEQNC=?",
                 {m.construida, m.livre, m.equipamento, m.lavra, m.terreno, m.custo, seq});
        return delivery::Calcular_Taxa(*banco, 50, seq);
    }
    // Declared first so that it is destroyed last, after db and banco have let go of the database
    // inside it.
    ProgramFolder folder;
    std::shared_ptr<dao::Database> banco;
    std::unique_ptr<Memoriais> db;
    // Number of the memorial that taxa() stored last. Tests use it afterwards to reach that
    // memorial's rows.
    int seq = 0;
};

TEST_F(TaxaTest, CategoriesFactorsAndFormatting) {
    const QString renovacao = QStringLiteral("RENOVAÇÃO");
    struct Case {
        const char* nome;
        Memorial m;
        // Compared as formatted text, with a decimal comma and points between thousands. For
        // "reciclagem W 2", 70 + 1.5 x 2 x sqrt(25) gives 85,00.
        const char* valor;
        // The sub-code can decide this: 9303302001 is CEMITERIO and counts the land, while
        // 9303302003 is INDUSTRIA and stays at 70,00 with the same land.
        const char* categoria;
        const char* unidade;
    } cases[] = {
        // 70 + 1.5 x W(4) x (sqrt(100) + sqrt(0))
        {"industria", {2121100001.0, "LO", "N", 60, 30, 10}, "130,00", "INDUSTRIA", "UFESP"},
        // the same as a micro-enterprise's LP: x 0.3 x 0.15
        {"industria LP micro", {2121100001.0, "LP", "S", 100}, "5,85", "INDUSTRIA", "UFESP"},
        {"industria renovacao", {2121100001.0, renovacao, "N", 100}, "65,00", "INDUSTRIA", "UFESP"},
        // mining: 70 + 1.5 x 2.5 x sqrt(4); neither halved on renewal nor cut for a micro-enterprise
        {"mineraria", {1410900001.0, renovacao, "S", 0, 0, 0, 4}, "77,50", "MINERARIA", "UFESP"},
        {"mineraria LP", {1410900001.0, "LP", "S", 0, 0, 0, 4}, "23,25", "MINERARIA", "UFESP"},
        // land: 70 + 0.15 x sqrt(400), halved on renewal
        {"loteamento", {7010600001.0, renovacao, "N", 0, 0, 0, 0, 400}, "36,50", "LOTEAMENTO", "UFESP"},
        {"cemiterio", {9303302001.0, "LO", "N", 0, 0, 0, 0, 10000}, "85,00", "CEMITERIO", "UFESP"},
        {"servicos funerarios", {9303302003.0, "LO", "N", 0, 0, 0, 0, 10000}, "70,00", "INDUSTRIA", "UFESP"},
        // public systems: five thousandths of the cost, in Reais
        {"sistema publico", {4100901001.0, "LO", "N", 0, 0, 0, 0, 0, 200000000.0}, "1.000.000,00", "SISTEMA PUBLICO",
         "Reais"},
        {"esgoto W 0", {9000001001.0, "LO", "N", 0, 0, 0, 0, 0, 5000}, "25,00", "SISTEMA PUBLICO", "Reais"},
        {"coleta renovacao", {9000099002.0, renovacao, "N"}, "70,00", "SERVICO COLETA", "UFESP"},
        {"agrotoxico micro", {9000099003.0, "LO", "S"}, "10,50", "AGROTOXICO", "UFESP"},
        {"reciclagem W 2", {9000200001.0, "LO", "N", 25}, "85,00", "INDUSTRIA", "UFESP"},
        // nine stored digits: a leading zero is put back, the sub-code 001 looked up as 1
        {"codigo com zero", {111201001.0, "LO", "N", 400}, "100,00", "INDUSTRIA", "UFESP"},
        // areas not given count as 0
        {"areas nulas", {2121100001.0, "LO", "N", Value::null(), Value::null(), Value::null(), Value::null()}, "70,00",
         "INDUSTRIA", "UFESP"},
        // and so do areas below zero, each on its own: 70 + 1.5 x 4 x sqrt(100)
        {"area negativa", {2121100001.0, "LO", "N", -1, 100, 0, -4}, "130,00", "INDUSTRIA", "UFESP"},
        {"terreno negativo", {7010600001.0, "LO", "N", 0, 0, 0, 0, -400}, "70,00", "LOTEAMENTO", "UFESP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nome);
        const delivery::Taxa t = taxa(c.m);
        // A failure here ends the whole test, so later cases do not run; the mismatches below are
        // reported and the loop goes on.
        ASSERT_TRUE(t.calculada()) << t.mensagem.toStdString();
        EXPECT_EQ(t.valor, QString::fromUtf8(c.valor));
        EXPECT_EQ(t.categoria, QString::fromUtf8(c.categoria));
        EXPECT_EQ(t.unidade, QString::fromUtf8(c.unidade));
    }
}

TEST_F(TaxaTest, ActivityCodeAndExplanations) {
    const delivery::Taxa zero = taxa({111201001.0, "LO", "N", 400});
    EXPECT_EQ(zero.atividade, "0111201");
    EXPECT_TRUE(zero.explicacao.startsWith("O valor acima indicado, em UFESP , é o preço relativo à análise"));
    EXPECT_TRUE(zero.explicacao.contains("recolhido no banco indicado na Ficha de Compensação, num prazo de 10 dias."));
    EXPECT_TRUE(zero.explicacao.endsWith("no texto \"Orientações Gerais\", constante da Tela Inicial deste programa."));
    // A cost is needed here, because a public system without one yields a message instead of a
    // fee.
    const delivery::Taxa reais = taxa({4100901001.0, "LO", "N", 0, 0, 0, 0, 0, 1000});
    EXPECT_TRUE(reais.explicacao.startsWith("O valor acima indicado, Reais (R$) , é o preço relativo"));
    EXPECT_EQ(reais.atividade, "4100901");
}

// Each case passes the checks that come before the one it expects to fail.
TEST_F(TaxaTest, MessagesStopTheComputationInOrder) {
    EXPECT_EQ(delivery::Calcular_Taxa(*banco, 99, 1).mensagem, "Empresa Não Cadastrada");
    EXPECT_EQ(taxa({2222222001.0}).mensagem, "Código da Atividade 2222222 Não Cadastrado");
    // An activity 0 (an imported memorial's) is named with its seven digits.
    EXPECT_EQ(taxa({0.0}).mensagem, "Código da Atividade 0000000 Não Cadastrado");
    EXPECT_EQ(taxa({9000001001.0}).mensagem, "Informar o Custo do Empreemdimento em Informações Cadastrais");
    // A cost of zero is refused just like the null cost above.
    EXPECT_EQ(taxa({4100901001.0, "LO", "N", 0, 0, 0, 0, 0, 0}).mensagem,
              "Informar o Custo do Empreemdimento em Informações Cadastrais");

    // Called only to store a complete memorial. After the delete the calculation is called
    // directly, because taxa() would store a fresh memorial with all its rows.
    taxa({2121100001.0});
    db->exec("DELETE FROM EMPRSINVNT WHERE NMUNCP=50 AND NSEQNC=?", {seq});
    EXPECT_EQ(delivery::Calcular_Taxa(*banco, 50, seq).mensagem, "Empresa Não Cadastrada");
    taxa({2121100001.0});
    db->exec("DELETE FROM EMPRSQUEST WHERE NMUNCP=50 AND NSEQNC=?", {seq});
    // The comparison is case-sensitive, so the lower-case wording tells a missing EMPRSQUEST row
    // from a missing EMPRSINVNT row.
    EXPECT_EQ(delivery::Calcular_Taxa(*banco, 50, seq).mensagem, "Empresa não cadastrada");
}

} // namespace
