// The questionnaire: the questions with their boxes, the answers loaded and stored, the keys,
// the change check and the ways on to registration or back to the chooser.
#include "core/situacao.h"
#include "tests/request/request_fixture.h"

#include "platform/controls.h"
#include "platform/twips.h"

namespace requesttest {
namespace {

// Runs the questionnaire window over a real database and checks that its boxes, its buttons and
// the EMPRSQUEST row agree. abrir puts the key into the globals before it creates the window,
// since nothing else tells the window which request to load, so a test that needs stored answers
// writes them first. Two readings are then compared: Respostas() gives the boxes on screen, one
// digit each for questions 2 to 4, while respostas() reads all four columns back from the table.
// The same answers therefore read "010" on screen and "0010" in the table.
class QuestTest : public RequestFixture {
  protected:
    frmQuest* abrir(qint32 n, double s) {
        // The fixture leaves the chooser open. With it gone here, finding it loaded later proves
        // that the questionnaire brought it back.
        ui::Forms::unload(QStringLiteral("frmVTQ"));
        gNmuncp = n;
        gNseqnc = s;
        auto* w = ui::Forms::get<frmQuest>(QStringLiteral("frmQuest"));
        w->Show();
        testsupport::processEvents();
        return w;
    }
    QString respostas(int n, double s) {
        QString r;
        // Width 2 with fill '0' turns q=3 into SQUEST03, and question q becomes digit q of the
        // result, counted from 1.
        for (int q = 1; q <= 4; ++q)
            r += ler(QStringLiteral("SELECT SQUEST%1 FROM EMPRSQUEST WHERE NMUNCP=? AND NSEQNC=?")
                         .arg(q, 2, 10, QLatin1Char('0')),
                     {n, s})
                         .toBool()
                     ? "1"
                     : "0";
        return r;
    }
};

TEST_F(QuestTest, ListsTheQuestionsAfterTheFirstWithTheStoredAnswers) {
    memorial(150, 15, QStringLiteral("RENOVAÇÃO"));
    // Question 1 has no box, so its 1 must not show. Questions 2, 3 and 4 give 0, 1 and NULL, and
    // NULL reads as unticked: "010".
    exec("UPDATE EMPRSQUEST SET SQUEST01=1, SQUEST03=1, SQUEST04=NULL WHERE NMUNCP=150");
    frmQuest* w = abrir(150, 15);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Questionário"));
    // One heading row plus questions 2 to 4, so row r holds question r + 1 and its box is chk[r -
    // 1].
    ASSERT_EQ(w->grd1->Rows(), 4);
    EXPECT_EQ(w->grd1->TextMatrix(0, 0), QStringLiteral("Operações ou características da empresa"));
    EXPECT_EQ(w->grd1->TextMatrix(1, 0), QStringLiteral("Utiliza combustíveis"));
    EXPECT_EQ(w->grd1->TextMatrix(3, 0), QStringLiteral("Lança efluentes líquidos"));
    // Row 2 is question 3, which semear stores with only SAR set.
    EXPECT_EQ(w->grd1->TextMatrix(2, 3), QStringLiteral("X"));
    EXPECT_EQ(w->grd1->ColWidth(0), 9000);
    EXPECT_EQ(w->grd1->ColWidth(1), 0);
    ASSERT_EQ(w->chk.size(), 3);
    EXPECT_EQ(w->Respostas(), QStringLiteral("010"));
    EXPECT_TRUE(ui::Visible(w->pic1));
    EXPECT_EQ(ui::twipsTop(w->chk[2]) - ui::twipsTop(w->chk[1]), 240);
    EXPECT_EQ(w->cmdfechr->Caption(), QStringLiteral("Continuar"));
    // With nothing changed the only way on is Continuar; OK and Cancelar wait for a difference.
    EXPECT_TRUE(w->cmdfechr->isEnabled());
    EXPECT_FALSE(w->cmdOk->isEnabled());
    EXPECT_FALSE(w->cmdCancl->isEnabled());
}

TEST_F(QuestTest, EnterAndSpaceToggleTheSelectedRowAndTheChangeCheckFollows) {
    memorial(150, 15, QStringLiteral("RENOVAÇÃO"));
    frmQuest* w = abrir(150, 15);
    w->grd1->setRow(2);
    int enter = 13;
    w->grd1_KeyPress(enter);
    EXPECT_EQ(w->Respostas(), QStringLiteral("010"));
    EXPECT_TRUE(w->cmdOk->isEnabled());
    EXPECT_TRUE(w->cmdCancl->isEnabled());
    EXPECT_FALSE(w->cmdfechr->isEnabled());
    int espaco = 32;
    w->grd1_KeyPress(espaco);
    // The second toggle brings back the stored answers and the buttons follow, so the check
    // compares values and does not just remember that a key was pressed.
    EXPECT_EQ(w->Respostas(), QStringLiteral("000"));
    EXPECT_FALSE(w->cmdOk->isEnabled());
    EXPECT_TRUE(w->cmdfechr->isEnabled());
    int letra = 'a';
    w->grd1_KeyPress(letra);
    EXPECT_EQ(w->Respostas(), QStringLiteral("000"));
    // A click on a box counts the same.
    w->chk[0]->click();
    EXPECT_EQ(w->Respostas(), QStringLiteral("100"));
    EXPECT_TRUE(w->cmdOk->isEnabled());
}

TEST_F(QuestTest, OkStoresEveryAnswerAndCaptionsRegistration) {
    memorial(150, 15, QStringLiteral("RENOVAÇÃO"));
    exec("UPDATE EMPRSQUEST SET SQUEST01=1, SQUEST02=1 WHERE NMUNCP=150");
    frmQuest* w = abrir(150, 15);
    // The row starts as 1100. Clearing chk[0] (question 2) and ticking chk[2] (question 4) makes
    // it 1001.
    w->chk[0]->setValue(0);
    w->chk[2]->setValue(1);
    w->cmdOk->click();
    EXPECT_EQ(respostas(150, 15), QStringLiteral("1001")); // question 1 is left as it was
    EXPECT_EQ(questionario(), nullptr);
    ui::Form* cadastro = ui::Forms::loaded(QStringLiteral("frmVTQCadast"));
    ASSERT_NE(cadastro, nullptr);
    EXPECT_TRUE(cadastro->Visible());
    EXPECT_EQ(cadastro->Caption(), QStringLiteral("Dossivar - Inclusão"));
}

TEST_F(QuestTest, OkOnARegisteredCompanySaysAlteracao) {
    memorial(150, 15, QStringLiteral("RENOVAÇÃO"));
    // memorial stores a lone no-break space as the company name, which counts as not registered
    // and gives "Inclusão". A real name turns the caption to "Alteração".
    exec("UPDATE EMPRS SET DRAZAOSOCIL='Metalúrgica Exemplo Ltda' WHERE NMUNCP=150");
    frmQuest* w = abrir(150, 15);
    w->chk[1]->setValue(1);
    w->cmdOk->click();
    EXPECT_EQ(ui::Forms::loaded(QStringLiteral("frmVTQCadast"))->Caption(),
              QStringLiteral("Dossivar - Alteração"));
}

TEST_F(QuestTest, OkThatFindsNoRequestRowSaysSoAndKeepsTheAnswers) {
    frmQuest* w = abrir(150, 15); // no memorial under this key
    w->chk[1]->setValue(1);
    // The reply must be queued before the click, because the message comes up while the click is
    // still being handled.
    rec.answer(ui::vbOK);
    w->cmdOk->click();
    EXPECT_EQ(rec.prompts(),
              QStringList{QStringLiteral("Registro não encontrado. Nada foi alterado.")});
    EXPECT_EQ(questionario(), w);
    EXPECT_EQ(w->Respostas(), QStringLiteral("010"));
    EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmVTQCadast")));
}

TEST_F(QuestTest, ContinuarOpensTheRegistrationOnTheRoadAsStored) {
    memorial(150, 15, QStringLiteral("RENOVAÇÃO"));
    exec("UPDATE EMPRSQUEST SET SQUEST02=1, SQUEST04=1 WHERE NMUNCP=150");
    frmQuest* w = abrir(150, 15);
    w->cmdfechr->click();
    // 5 has two bits set, as many as there are yes answers here (questions 2 and 4), and the
    // inventory section is joined to them.
    EXPECT_EQ(Estrada_Atual(), 5 | kSecaoInventario);
    EXPECT_EQ(questionario(), nullptr);
    EXPECT_EQ(ui::Forms::loaded(QStringLiteral("frmVTQCadast"))->Caption(),
              QStringLiteral("Informações Cadastrais - Inclusão"));
}

TEST_F(QuestTest, CancelarStoresNothingAndGoesBackToTheChooser) {
    memorial(150, 15, QStringLiteral("RENOVAÇÃO"));
    frmQuest* w = abrir(150, 15);
    w->chk[0]->setValue(1);
    w->cmdCancl->click();
    // Had the tick on chk[0] been stored, question 2 would make this "0100".
    EXPECT_EQ(respostas(150, 15), QStringLiteral("0000"));
    EXPECT_EQ(questionario(), nullptr);
    EXPECT_TRUE(ui::Forms::isLoaded(QStringLiteral("frmVTQ")));
}

} // namespace
} // namespace requesttest
