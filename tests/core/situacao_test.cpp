// Section mask and completion status of a memorial.
#include "core/banco.h"
#include "core/errors.h"
#include "core/globals.h"
#include "core/situacao.h"
#include "tests/menu/memoriais.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/program_folder.h"

#include <gtest/gtest.h>

using testsupport::Memoriais;
using testsupport::ProgramFolder;

namespace {

class SituacaoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        gBanco = dao::Database::Open(folder.databasePath());
        db = std::make_unique<Memoriais>(gBanco);
        // Question dictionary of these cases: 2 fuels, 3 air, 4 water, 5 fuels again, 6 all
        // three, 1 water; 7 requires nothing.
        db->limparPerguntas();
        db->pergunta(1, false, false, true);
        db->pergunta(2, true, false, false);
        db->pergunta(3, false, true, false);
        db->pergunta(4, false, false, true);
        db->pergunta(5, true, false, false);
        db->pergunta(6, true, true, true);
        db->pergunta(7, false, false, false);
    }
    void TearDown() override { resetGlobals(); }
    ProgramFolder folder;
    std::unique_ptr<Memoriais> db;
};

TEST_F(SituacaoTest, SectionMaskSumsEachSectionOnce) {
    struct Case {
        QList<int> sim;
        int mask;
    } cases[] = {
        {{}, 0},  {{7}, 0},    {{2}, 1},    {{3}, 2}, {{4}, 4},       {{2, 5}, 1},
        {{6}, 7}, {{2, 3}, 3}, {{3, 4}, 6}, {{1}, 4}, {{2, 5, 6}, 7}, {{1, 4}, 4},
    };
    int s = 0;
    for (const Case& c : cases) {
        ++s;
        SCOPED_TRACE(s);
        db->memorial(10, s, "Empresa", 0, 0, c.sim);
        gNmuncp = 10;
        gNseqnc = s;
        EXPECT_EQ(Calcular_Secoes(*gBanco, 10, s), c.mask);
        // The road the windows walk: the inventory, then those sections.
        EXPECT_EQ(Estrada_Atual(), c.mask | kSecaoInventario);
    }
}

// A memorial without its questionnaire row fails, and the windows walk the whole road for it; a
// question the dictionary lacks (an imported memorial's) asks for no section.
TEST_F(SituacaoTest, SectionMaskWithoutQuestionnaireFailsAndAQuestionTheDictionaryLacksAddsNothing) {
    // Question 8 is answered but missing from the dictionary.
    db->memorial(10, 2, "Empresa", 0, 0, {2, 3, 8});
    db->memorial(10, 3, "Empresa", 0, 0, {8});
    struct Case {
        int s;
        bool falha;
        int estrada; // the road the windows walk
    } cases[] = {
        {1, true, kEstradaInteira},        // no questionnaire row: the road is not known
        {2, false, 3 | kSecaoInventario}, // fuels and air
        {3, false, kSecaoInventario},     // no section
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        gNmuncp = 10;
        gNseqnc = c.s;
        bool falhou = false;
        try {
            Calcular_Secoes(*gBanco, 10, c.s);
        } catch (const dao::DaoError& e) {
            falhou = true;
            EXPECT_EQ(e.number, dao::errNoCurrentRecord);
        }
        EXPECT_EQ(falhou, c.falha);
        EXPECT_EQ(Estrada_Atual(), c.estrada);
    }
}

TEST_F(SituacaoTest, CompletionStatusFollowsSituationSectionsAndStoredStatus) {
    enum Rows {
        Basicos = 1,
        SemEntrega = 2,
        Comb = 4,
        Chamine = 8,
        Balanco = 16,
        Despejo = 32,
        Nada = 64,
        Desigual = 128, // a use line 1 m³/d below the captured water
        ChamineSemProcesso = 256, // a stack alone: the air list's placeholder, or its processes deleted
    };
    struct Case {
        const char* nome;
        int nsitca;
        QList<int> sim;
        int rows;
        Value stored;
        Value expected;
    } cases[] = {
        {"complete, 0 raised to 1", 0, {}, Basicos, 0, 1},
        {"complete keeps 1", 0, {}, Basicos, 1, 1},
        {"complete keeps exported", 0, {}, Basicos, 2, 2},
        {"complete, an empty status (read as incomplete) raised to 1", 0, {}, Basicos, Value::null(), 1},
        {"exported without delivery goes back to 0", 0, {}, Basicos | SemEntrega, 2, 0},
        {"empty status, incomplete, becomes 0", 0, {}, Nada, Value::null(), 0},
        {"no raw material at all", 0, {}, Nada | SemEntrega, 1, 0},
        {"situation 2 exempt, delivery only", 2, {}, Nada, 0, 1},
        {"situation 4 exempt, delivery only", 4, {2, 3, 4}, Nada, 0, 1},
        {"situation 50 exempt", 50, {}, Nada, 0, 1},
        {"situation 57 exempt", 57, {}, Nada, 0, 1},
        {"situation 58 exempt", 58, {}, Nada, 0, 1},
        {"situation 59 exempt", 59, {4}, Nada, 0, 1},
        {"any situation the request names takes the short sequence", 49, {}, Nada, 0, 1},
        {"situation 1 as well", 1, {}, Nada, 0, 1},
        {"exempt without delivery", 4, {}, Nada | SemEntrega, 1, 0},
        {"fuels required and missing", 0, {2}, Basicos, 0, 0},
        {"fuels required and present", 0, {2}, Basicos | Comb, 0, 1},
        {"stack required and missing", 0, {3}, Basicos | Comb, 0, 0},
        {"stack required and present", 0, {3}, Basicos | Chamine, 0, 1},
        {"stack required, present without a process", 0, {3}, Basicos | ChamineSemProcesso, 1, 0},
        {"water: balance without discharge", 0, {4}, Basicos | Balanco, 0, 0},
        {"water: discharge without balance", 0, {4}, Basicos | Despejo, 0, 0},
        {"water: balance and discharge", 0, {4}, Basicos | Balanco | Despejo, 0, 1},
        {"water: captured 1 above the use", 0, {4}, Basicos | Balanco | Desigual | Despejo, 1, 0},
        {"all sections", 0, {6}, Basicos | Comb | Chamine | Balanco | Despejo, 0, 1},
    };
    int s = 0;
    for (const Case& c : cases) {
        ++s;
        SCOPED_TRACE(c.nome);
        db->memorial(20, s, "Empresa", c.stored, c.nsitca, c.sim);
        if (c.rows & Basicos) {
            db->materia(20, s, 'M');
            db->materia(20, s, 'P');
            db->maquina(20, s);
            db->residuo(20, s);
        }
        if (!(c.rows & SemEntrega)) db->entrega(20, s);
        if (c.rows & Comb) {
            db->combustivel(20, s);
            db->estocagem(20, s);
        }
        if (c.rows & Chamine) db->chamineComProcesso(20, s);
        if (c.rows & ChamineSemProcesso) db->chamine(20, s);
        if (c.rows & Balanco) {
            // Captured, used (the sanitary use derived from no staff, the rest industrial) and
            // let out as the balance window's rules ask, but for the use Desigual leaves short.
            db->balanco(20, s, 1, 5);
            db->balanco(20, s, 32, c.rows & Desigual ? 4 : 5);
            db->balanco(20, s, 62, 5);
        }
        if (c.rows & Despejo) db->despejo(20, s);
        gNmuncp = 20;
        gNseqnc = s;
        Atualizar_Situacao();
        const Value got = db->situacao(20, s);
        if (c.expected.isNull())
            EXPECT_TRUE(got.isNull()) << got.toString().toStdString();
        else
            EXPECT_EQ(got.toLongLong(), c.expected.toLongLong());
        EXPECT_TRUE(gTransacao.isEmpty());
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
    }
}

TEST_F(SituacaoTest, CompletionStatusJudgesOnlyTheMemorialItExamines) {
    // The road of the memorial current before (every section) does not make this one incomplete.
    db->memorial(30, 1, "Outra", 0, 0, {6});
    db->memorial(30, 2, "Esta", 0);
    db->basicos(30, 2);
    gNmuncp = 30;
    gNseqnc = 1;
    ASSERT_EQ(Estrada_Atual(), kEstradaInteira);
    gNseqnc = 2;
    Atualizar_Situacao();
    EXPECT_EQ(db->situacao(30, 2).toLongLong(), 1);
    EXPECT_EQ(db->situacao(30, 1).toLongLong(), 0);
}

TEST_F(SituacaoTest, CompletionStatusWithoutQuestionnaireRowFailsAndWritesNothing) {
    db->exec("INSERT INTO EMPRS (NMUNCP, NSEQNC, CSITCA) VALUES (40, 1, 1)", {});
    gNmuncp = 40;
    gNseqnc = 1;
    EXPECT_THROW(Atualizar_Situacao(), dao::DaoError);
    EXPECT_EQ(db->situacao(40, 1).toLongLong(), 1);
}

TEST_F(SituacaoTest, AFailedStatusUpdateIsRolledBackAndPassedOn) {
    db->memorial(50, 1, "Empresa", 1);
    db->exec("CREATE TRIGGER nega BEFORE UPDATE ON EMPRS BEGIN SELECT RAISE(ABORT, 'bloqueado'); END", {});
    gNmuncp = 50;
    gNseqnc = 1;
    EXPECT_THROW(Atualizar_Situacao(), dao::DaoError);
    EXPECT_EQ(db->situacao(50, 1).toLongLong(), 1);
    EXPECT_TRUE(gTransacao.isEmpty());
    EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
}

// The status a change of the memorial's rows leaves, written in the change's transaction: by the
// rule, 1 for a complete memorial whatever it held (an exported one is to be exported again), 0
// for an incomplete one, a memorial without its questionnaire row counted incomplete; a status
// already right is not written again. Without a change of the data (dadosMudaram false) a
// complete memorial keeps its status, as the sweep keeps it.
TEST_F(SituacaoTest, StatusAfterAChangeIsWrittenWithTheChange) {
    db->exec("CREATE TABLE ESCRITAS (N INTEGER)", {});
    db->exec(
        "CREATE TRIGGER conta AFTER UPDATE OF CSITCA ON EMPRS BEGIN INSERT INTO ESCRITAS VALUES (1); END",
        {});
    const struct {
        const char* nome;
        Value stored;
        bool completo, questionario, dadosMudaram;
        Value expected;
        int escritas;
    } cases[] = {
        {"exported, complete: to export again", 2, true, true, true, 1, 1},
        {"exported, incomplete", 2, false, true, true, 0, 1},
        {"complete, 1 already", 1, true, true, true, 1, 0},
        {"incomplete, 0 already", 0, false, true, true, 0, 0},
        {"empty status, complete", Value::null(), true, true, true, 1, 1},
        {"empty status, incomplete", Value::null(), false, true, true, 0, 1},
        {"without its questionnaire row", 2, true, false, true, 0, 1},
        {"no data changed: exported and complete stays", 2, true, true, false, 2, 0},
        {"no data changed: 0 raised", 0, true, true, false, 1, 1},
        {"no data changed: exported, incomplete", 2, false, true, false, 0, 1},
    };
    int s = 0;
    for (const auto& c : cases) {
        ++s;
        SCOPED_TRACE(c.nome);
        db->exec("DELETE FROM ESCRITAS", {});
        db->memorial(60, s, "Empresa", c.stored);
        if (c.completo) db->basicos(60, s);
        if (!c.questionario) db->exec("DELETE FROM EMPRSQUEST WHERE NMUNCP=60 AND NSEQNC=?", {s});
        const bool gravado = Executar_Transacao([&] { Gravar_Situacao_Alterada(60, s, c.dadosMudaram); });
        EXPECT_TRUE(gravado);
        EXPECT_EQ(db->situacao(60, s).toLongLong(), c.expected.toLongLong());
        EXPECT_EQ(db->campo("SELECT COUNT(*) FROM ESCRITAS", {}).toLongLong(), c.escritas);
    }
    // After an error the change was rolled back: nothing is judged nor written.
    db->memorial(60, 99, "Empresa", 2);
    gHouveErro = true;
    Gravar_Situacao_Alterada(60, 99);
    EXPECT_EQ(db->situacao(60, 99).toLongLong(), 2);
    gHouveErro = false;
}

} // namespace

// A save compares the memorial's company row with the one the windows hold: a row under the same
// key with another CNPJ or registration date is refused in words, nothing written; a save that changes the CNPJ itself keeps the new one as the memorial's, so the next
// save writes.
TEST_F(SituacaoTest, ASaveOfTheMemorialComparesItsCompanyRowAndKeepsTheOneItWrote) {
    db->memorial(70, 1, "Empresa", 0);
    db->exec("UPDATE EMPRS SET CCGC = 11222333000181 WHERE NMUNCP = 70", {});
    Guardar_Identidade_Memorial(*gBanco, 70, 1);
    const auto quantidade = [&] { return db->campo("SELECT QUTMN FROM EMPRS WHERE NMUNCP = 70", {}).toLongLong(); };
    const auto gravar = [](const char* sql, int valor) {
        return Gravar_Memorial(70, 1, [&] { Executar(QString::fromLatin1(sql), {valor}); });
    };
    testsupport::MsgBoxRecorder rec;
    ASSERT_TRUE(gravar("UPDATE EMPRS SET CCGC = ? WHERE NMUNCP = 70", 44555666));
    ASSERT_TRUE(gravar("UPDATE EMPRS SET QUTMN = ? WHERE NMUNCP = 70", 5)) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(quantidade(), 5);
    EXPECT_EQ(rec.prompts(), QStringList());

    const struct {
        const char* nome;
        const char* outro; // another company's row put under the key, as another file holds it
    } casos[] = {
        {"another CNPJ", "UPDATE EMPRS SET CCGC = 99888777000166 WHERE NMUNCP = 70"},
        {"registered on another day", "UPDATE EMPRS SET ACADST = '2001-01-01' WHERE NMUNCP = 70"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const Value cnpj = db->campo("SELECT CCGC FROM EMPRS WHERE NMUNCP = 70", {});
        const Value cadastro = db->campo("SELECT ACADST FROM EMPRS WHERE NMUNCP = 70", {});
        db->exec(c.outro, {});
        rec.clear();
        rec.answer(ui::vbOK);
        EXPECT_FALSE(gravar("UPDATE EMPRS SET QUTMN = ? WHERE NMUNCP = 70", 9));
        // Written in the same file: told as changed by another program, never as another file.
        ASSERT_EQ(rec.prompts().size(), 1);
        EXPECT_TRUE(rec.prompts()[0].startsWith("O memorial desta janela foi alterado por outro programa"))
            << rec.prompts()[0].toStdString();
        EXPECT_EQ(quantidade(), 5) << "the other company's row was written";
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
        db->exec("UPDATE EMPRS SET CCGC = ?, ACADST = ? WHERE NMUNCP = 70", {cnpj, cadastro});
    }
}
