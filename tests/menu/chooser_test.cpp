// The memorial chooser, driven as the user drives it: list, activation and export offer,
// opening a memorial, deletion and the completeness sweep of "Tela inicial".
#include "core/derivados.h"
#include "core/globals.h"
#include "core/mdiform.h"
#include "core/situacao.h"
#include "menu/F1_TelaPrincipal.h"
#include "menu/frmVTQ.h"
#include "platform/apppath.h"
#include "platform/flexgrid.h"
#include "tests/menu/bancos_inuteis.h"
#include "tests/menu/memoriais.h"
#include "tests/support/events.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/outro_programa.h"
#include "tests/support/program_folder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using testsupport::Memoriais;
using testsupport::MsgBoxRecorder;
using testsupport::OutroPrograma;
using testsupport::ProgramFolder;

namespace {

const QString kNbsp = QString(QChar(0xA0));

// Every memorial table.
const QStringList kTabelas = {"RUIDOECP",       "MAQNAEQUPM",      "MATRIPRIMAPRODTESTCG",
                              "RESDU",          "RESDUDESTN",      "AGUA",
                              "AGUABALNCCOMPM", "AGUABALNCHIDRC",  "AGUALOCALLANCM",
                              "AGUAPOCO",       "AGUAPOLNT",       "AGUATRATM",
                              "ARCHAMN",        "ARCHAMNPOLNT",    "AR",
                              "ARECP",          "ARPOLNT",         "COMBS",
                              "COMBSESTCG",     "MATRIPRIMAPRODT", "RUIDO",
                              "ENTRG",          "SUGESTOES",       "EMPRSINVNT",
                              "EMPRS",          "EMPRSQUEST"};

// Stand-in for the windows the chooser opens; the registration window may offer Exibir_Cadastro.
class Janela : public ui::Form {
  public:
    explicit Janela(const QString& name) : ui::Form(name, true) { resize(300, 200); }
    vtq::Value invoke(const QString& procedure, const QList<vtq::Value>& args) override {
        if (comExibirCadastro && procedure == QLatin1String("Exibir_Cadastro")) {
            ++exibicoes;
            chaveExibida = {gNmuncp, static_cast<int>(gNseqnc)};
            return {};
        }
        return ui::Form::invoke(procedure, args);
    }
    static inline bool comExibirCadastro = false;
    static inline int exibicoes = 0;
    static inline QPair<int, int> chaveExibida;
};

class ChooserTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetGlobals();
        registerCoreForms();
        registerMenuForms();
        for (const char* name : {"frmObjtv", "frmVTQCadast", "frmMateriaPrimaConsl"}) {
            const QString n = QString::fromLatin1(name);
            ui::Forms::registerForm(n, [n] { return new Janela(n); });
        }
        Janela::comExibirCadastro = false;
        Janela::exibicoes = 0;
        banco = dao::Database::Open(folder.databasePath());
        db = std::make_unique<Memoriais>(banco);
        db->limparPerguntas();
        db->pergunta(2, true, false, false);
        db->pergunta(3, false, true, false);
        db->pergunta(4, false, false, true);
    }
    void TearDown() override {
        ui::Forms::unloadAll();
        QApplication::processEvents();
        db.reset();
        if (banco) banco->Close();
        resetGlobals();
    }
    // Shows the chooser and lets its activation run, as the event loop does.
    frmVTQ* abrir() {
        auto* w = ui::Forms::get<frmVTQ>("frmVTQ");
        w->Show();
        testsupport::processEvents();
        return w;
    }
    static bool aberta(const char* name) {
        ui::Form* f = ui::Forms::loaded(QString::fromLatin1(name));
        return f && f->Visible();
    }
    QStringList coluna(frmVTQ* w, int col) {
        QStringList r;
        for (int i = 0; i < w->fgrVTQ->Rows(); ++i)
            r << w->fgrVTQ->TextMatrix(i, col);
        return r;
    }
    // The status column as the file holds it, read on the test's own connection.
    QStringList situacoesDoArquivo() {
        QStringList r{"Situação"};
        dao::Recordset rs = banco->OpenRecordset("SELECT CSITCA FROM EMPRS ORDER BY NMUNCP, NSEQNC");
        for (; !rs.EOF_(); rs.MoveNext()) {
            const Value v = rs.Fields(0);
            r << (v.isEmptyOrNull()
                      ? QString()
                      : QStringList{"INCOMPLETO", "OK", "EXPORTADO"}.value(int(v.toLongLong())));
        }
        return r;
    }

    ProgramFolder folder;
    std::shared_ptr<dao::Database> banco;
    std::unique_ptr<Memoriais> db;
};

// ---------------------------------------------------------------- list and activation

TEST_F(ChooserTest, ListsEveryMemorialInKeyOrderWithItsStatusText) {
    db->memorial(35, 7, "Gama Química", 2);
    db->memorial(1, 10, "Beta Metais", 1);
    db->memorial(100, 0, kNbsp, Value::null());
    db->memorial(1, 2, "  Alfa Indústria  ", 0);
    gLinhaMatri = 4;
    gLinhaTratm = 2;
    MsgBoxRecorder rec;
    frmVTQ* w = abrir();
    EXPECT_EQ(w->Caption(), "Dossivar - [VTQ]");
    EXPECT_EQ(coluna(w, 0), (QStringList{"Código", "001000002", "001000010", "035000007", "100000000"}));
    EXPECT_EQ(coluna(w, 1),
              (QStringList{"Razão Social", "  Alfa Indústria  ", "Beta Metais", "Gama Química", kNbsp}));
    EXPECT_EQ(coluna(w, 2), (QStringList{"Data", "15/03/2024", "15/03/2024", "15/03/2024", "15/03/2024"}));
    EXPECT_EQ(coluna(w, 3), (QStringList{"Situação", "INCOMPLETO", "OK", "EXPORTADO", ""}));
    EXPECT_EQ(w->fgrVTQ->ColWidth(0), 920);
    EXPECT_EQ(w->fgrVTQ->ColWidth(1), 5875);
    EXPECT_EQ(w->fgrVTQ->ColWidth(2), 990);
    EXPECT_EQ(w->fgrVTQ->ColWidth(3), 1500);
    EXPECT_EQ(w->helpTopic(), "Manual.chm::/00_telainicial.HTM");
    EXPECT_EQ(gLinhaMatri, 0);
    EXPECT_EQ(gLinhaTratm, 0);
    // First activation: the remembered row 0 becomes the first memorial (incomplete: no offer).
    EXPECT_EQ(w->fgrVTQ->Row(), 1);
    EXPECT_EQ(gLinhaMemorial, 1);
    EXPECT_TRUE(w->cmdContinuar->isEnabled());
    EXPECT_TRUE(rec.prompts().isEmpty());
}

TEST_F(ChooserTest, ActivationSelectsTheSavedCodeOrTheRememberedRow) {
    db->memorial(1, 1, "Alfa", 0);
    db->memorial(1, 2, "Beta", 0);
    db->memorial(100, 0, kNbsp, 0);
    MsgBoxRecorder rec;
    struct Case {
        QString salvo;
        qint16 lembrada;
        int linha;
        bool continuar;
    } cases[] = {
        {"100000000", 1, 3, false}, // the saved memorial, even over a remembered row
        {"001000002", 3, 2, true},  {"", 2, 2, true}, {"", 9, 3, false}, // beyond the end: the last row
        {"", 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.salvo.toStdString() + " / " + std::to_string(c.lembrada));
        gCodigoSalvo = c.salvo;
        gLinhaMemorial = c.lembrada;
        frmVTQ* w = abrir();
        EXPECT_EQ(w->fgrVTQ->Row(), c.linha);
        EXPECT_EQ(w->fgrVTQ->ColSel(), 3);
        EXPECT_EQ(w->cmdContinuar->isEnabled(), c.continuar);
        EXPECT_TRUE(gCodigoSalvo.isEmpty());
        ui::Forms::unload("MDIForm1");
        QApplication::processEvents();
        // Closing remembers the current row.
        EXPECT_EQ(gLinhaMemorial, c.linha);
    }
    // A saved code no longer listed selects nothing new and is consumed all the same.
    gLinhaMemorial = 2;
    frmVTQ* w = abrir();
    ASSERT_EQ(w->fgrVTQ->Row(), 2);
    w->cmdAlterar->setFocus();
    gCodigoSalvo = "999999999";
    ui::Forms::get("frmObjtv")->Show();
    testsupport::processEvents();
    w->Show();
    testsupport::processEvents();
    EXPECT_EQ(w->fgrVTQ->Row(), 2);
    EXPECT_TRUE(gCodigoSalvo.isEmpty());
    EXPECT_TRUE(rec.prompts().isEmpty());
}

TEST_F(ChooserTest, ClickOnTheListEnablesContinuarOnlyForARegisteredCompany) {
    db->memorial(1, 1, "Alfa", 0);
    db->memorial(100, 0, kNbsp, 0);
    MsgBoxRecorder rec;
    frmVTQ* w = abrir();
    w->fgrVTQ->setRow(2);
    w->fgrVTQ_Click();
    EXPECT_FALSE(w->cmdContinuar->isEnabled());
    w->fgrVTQ->setRow(1);
    // Moving the row alone does not re-evaluate it.
    EXPECT_FALSE(w->cmdContinuar->isEnabled());
    w->fgrVTQ_Click();
    EXPECT_TRUE(w->cmdContinuar->isEnabled());
}

TEST_F(ChooserTest, EmptyDatabaseOffersOnlyNovoAndEnterStartsANewMemorial) {
    MsgBoxRecorder rec;
    frmVTQ* w = abrir();
    EXPECT_EQ(w->fgrVTQ->Rows(), 1);
    EXPECT_EQ(w->fgrVTQ->Row(), 0);
    EXPECT_FALSE(w->cmdContinuar->isEnabled());
    EXPECT_FALSE(w->cmdAlterar->isEnabled());
    EXPECT_FALSE(w->cmdExcluir->isEnabled());
    EXPECT_TRUE(w->cmdIncluir->isEnabled());
    EXPECT_TRUE(w->cmdVoltar->isEnabled());
    gNmuncp = 35;
    w->fgrVTQ_KeyUp(ui::vbKeyReturn, 0);
    EXPECT_EQ(gModoMemorial.toString(), "Incluir");
    EXPECT_EQ(gNmuncp, 0);
    EXPECT_EQ(gNseqnc, 0);
    EXPECT_TRUE(aberta("frmObjtv"));
    EXPECT_FALSE(ui::Forms::isLoaded("frmVTQ"));
    EXPECT_TRUE(rec.prompts().isEmpty());
}

TEST_F(ChooserTest, ACompleteMemorialIsOfferedForExportOncePerActivation) {
    db->memorial(1, 1, "Alfa", 0);
    db->memorial(1, 2, "Beta", 1);
    db->basicos(1, 2);
    gLinhaMemorial = 2;
    MsgBoxRecorder rec;
    rec.answer(ui::vbNo);
    frmVTQ* w = abrir();
    ASSERT_EQ(rec.prompts(), QStringList{"Deseja gerar o disquete ?"});
    EXPECT_EQ(rec.shown()[0].style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    EXPECT_EQ(rec.shown()[0].title, "VTQ");

    // Showing it again while it is the active child, or the frame getting its active child back
    // after a message box closed, is no new activation.
    w->Show();
    testsupport::processEvents();
    auto* frame = ui::Forms::get<MDIForm1>("MDIForm1");
    emit frame->mdiArea()->subWindowActivated(nullptr);
    emit frame->mdiArea()->subWindowActivated(w->subWindow());
    QApplication::processEvents();
    EXPECT_EQ(rec.shown().size(), 1);

    // Coming back from another window is: the offer is made again. Yes goes to the export list.
    ui::Forms::get("frmVTQCadast")->Show();
    testsupport::processEvents();
    rec.answer(ui::vbYes);
    w->Show();
    testsupport::processEvents();
    EXPECT_EQ(rec.prompts(), (QStringList{"Deseja gerar o disquete ?", "Deseja gerar o disquete ?"}));
    QApplication::processEvents();
    EXPECT_FALSE(ui::Forms::isLoaded("MDIForm1"));
    EXPECT_FALSE(ui::Forms::isLoaded("frmVTQ"));
    EXPECT_FALSE(ui::Forms::isLoaded("frmVTQCadast"));
    EXPECT_TRUE(aberta("F1_TelaPrincipal"));
    // The export list opens with the chooser's row selected, which consumes the remembered row.
    auto* menu = ui::Forms::get<F1_TelaPrincipal>("F1_TelaPrincipal");
    EXPECT_FALSE(menu->Frame1->isHidden());
    EXPECT_EQ(menu->fgrVTQ->Row(), 2);
    EXPECT_EQ(menu->fgrVTQ->TextMatrix(2, 1), "Beta");
    EXPECT_EQ(gLinhaMemorial, 0);
}

// "Tela inicial", then "Preenchimento do Memorial" with a complete memorial: the question is
// asked once the menu's click has returned, over the frame and the chooser with its list filled.
TEST_F(ChooserTest, TheExportOfferIsAskedOverTheShownChooser) {
    db->memorial(1, 1, "Alfa", 1);
    db->basicos(1, 1);
    struct Vista : ui::MsgBoxHandler {
        Vista() { anterior = ui::setMsgBoxHandler(this); }
        ~Vista() override { ui::setMsgBoxHandler(anterior); }
        int msgBox(const QString& prompt, int, const QString&) override {
            perguntas << prompt;
            auto* frame = ui::Forms::loaded("MDIForm1");
            auto* w = qobject_cast<frmVTQ*>(ui::Forms::loaded("frmVTQ"));
            frameVisivel = frame && frame->isVisible();
            escolhaVisivel = w && w->Visible() && w->isVisible();
            linhas = w ? w->fgrVTQ->Rows() : 0;
            situacao = w ? w->fgrVTQ->TextMatrix(w->fgrVTQ->Row(), 3) : QString();
            cliqueTerminou = terminou;
            return ui::vbNo;
        }
        QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
        ui::MsgBoxHandler* anterior;
        QStringList perguntas;
        bool frameVisivel = false, escolhaVisivel = false, cliqueTerminou = false, terminou = false;
        int linhas = 0;
        QString situacao;
    } vista;
    auto* menu = ui::Forms::get<F1_TelaPrincipal>("F1_TelaPrincipal");
    menu->Show();
    testsupport::processEvents();
    menu->Label3_Click();
    testsupport::processEvents();
    ASSERT_EQ(vista.perguntas, QStringList{"Deseja gerar o disquete ?"});
    ui::Forms::get<frmVTQ>("frmVTQ")->cmdVoltar_Click(); // "Tela inicial": complete, stays 1
    testsupport::processEvents();
    ASSERT_FALSE(ui::Forms::isLoaded("MDIForm1"));

    vista.perguntas.clear();
    menu->Label3_Click();
    vista.terminou = true;
    EXPECT_TRUE(vista.perguntas.isEmpty()); // not inside the click
    testsupport::processEvents();
    ASSERT_EQ(vista.perguntas, QStringList{"Deseja gerar o disquete ?"});
    EXPECT_TRUE(vista.cliqueTerminou);
    EXPECT_TRUE(vista.frameVisivel);
    EXPECT_TRUE(vista.escolhaVisivel);
    EXPECT_EQ(vista.linhas, 2);
    EXPECT_EQ(vista.situacao, "OK");
}

TEST_F(ChooserTest, OnlyAnOkRowIsOffered) {
    db->memorial(1, 1, "Exportada", 2);
    db->memorial(1, 2, "Vazia", Value::null());
    db->memorial(1, 3, "Incompleta", 0);
    MsgBoxRecorder rec;
    for (qint16 linha : {1, 2, 3}) {
        gLinhaMemorial = linha;
        abrir();
        ui::Forms::unload("MDIForm1");
        QApplication::processEvents();
    }
    EXPECT_TRUE(rec.prompts().isEmpty());
}

// ---------------------------------------------------------------- opening a memorial

TEST_F(ChooserTest, AlterarOpensTheRequestWindowWithTheRowsMemorial) {
    db->memorial(1, 1, "Alfa", 0);
    db->memorial(35, 7, "  Gama Química ", 0, 0, {}, QDate(2023, 12, 31));
    MsgBoxRecorder rec;
    frmVTQ* w = abrir();
    w->fgrVTQ->setRow(2);
    w->cmdAlterar->click();
    EXPECT_EQ(gModoMemorial.toString(), "Alterar");
    EXPECT_EQ(gNmuncp, 35);
    EXPECT_EQ(gNseqnc, 7);
    EXPECT_EQ(gAinfrm, QDate(2023, 12, 31));
    EXPECT_EQ(gDrazaosocil.toString(), "Gama Química");
    EXPECT_TRUE(aberta("frmObjtv"));
    EXPECT_FALSE(ui::Forms::isLoaded("frmVTQ"));
    EXPECT_TRUE(rec.prompts().isEmpty());
}

TEST_F(ChooserTest, ContinuarWithoutCompanySituationOpensTheRawMaterialList) {
    db->memorial(1, 1, "Alfa", 0, 0, {2, 4});
    MsgBoxRecorder rec;
    frmVTQ* w = abrir();
    w->cmdContinuar->click();
    EXPECT_EQ(gModoMemorial.toString(), "Alterar");
    EXPECT_EQ(gNmuncp, 1);
    EXPECT_EQ(gNseqnc, 1);
    EXPECT_EQ(gAinfrm, QDate(2024, 3, 15));
    EXPECT_EQ(gDrazaosocil.toString(), "Alfa");
    EXPECT_EQ(gImatriprimaprodt, "M");
    EXPECT_EQ(Estrada_Atual(), 5 | kSecaoInventario);
    EXPECT_TRUE(aberta("frmMateriaPrimaConsl"));
    EXPECT_FALSE(ui::Forms::isLoaded("frmVTQ"));
    EXPECT_FALSE(ui::Forms::isLoaded("frmVTQCadast"));
    EXPECT_TRUE(rec.prompts().isEmpty());
}

TEST_F(ChooserTest, ContinuarWithCompanySituationFillsAndShowsTheRegistrationWindow) {
    struct Case {
        double cibge;
        int ccnae;
        int seq;
    } cases[] = {{2511000001.0, 2511000, 1}, {123456002.0, 123456, 2}}; // the second with a leading zero
    Janela::comExibirCadastro = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ccnae);
        db->exec("DELETE FROM EMPRS", {});
        db->exec("DELETE FROM EMPRSQUEST", {});
        db->memorial(2, 5, "Delta", 0, 4);
        db->exec("UPDATE EMPRS SET CIBGE=? WHERE NMUNCP=2", {c.cibge});
        db->exec("UPDATE EMPRSQUEST SET SMICROEPP=0 WHERE NMUNCP=2", {});
        db->exec("DELETE FROM CNAE WHERE NNIVEL=4 AND CCNAE=? AND NSEQNC=?", {c.ccnae, c.seq});
        db->exec("INSERT INTO CNAE (NNIVEL, CCNAE, NSEQNC, DCNAE, W) VALUES (4,?,?,'Atividade de teste',2.5)",
                 {c.ccnae, c.seq});
        MsgBoxRecorder rec;
        Janela::exibicoes = 0;
        frmVTQ* w = abrir();
        w->cmdContinuar_Click();
        EXPECT_EQ(gDcnae.toString(), "Atividade de teste");
        EXPECT_EQ(gCnaeW.toDouble(), 2.5);
        EXPECT_FALSE(gSmicroepp.toBool());
        EXPECT_EQ(Janela::exibicoes, 1);
        EXPECT_EQ(Janela::chaveExibida, qMakePair(2, 5));
        EXPECT_TRUE(aberta("frmVTQCadast"));
        EXPECT_FALSE(ui::Forms::isLoaded("frmVTQ"));
        EXPECT_FALSE(ui::Forms::isLoaded("frmMateriaPrimaConsl"));
        EXPECT_TRUE(rec.prompts().isEmpty());
        ui::Forms::unload("MDIForm1");
        QApplication::processEvents();
    }
}

// A registration window without Exibir_Cadastro: the missing procedure is an error that the
// central handler reports, naming the window and the procedure; going on shows the window,
// abandoning does not.
TEST_F(ChooserTest, ContinuarReportsARegistrationWindowThatCannotFillItself) {
    db->memorial(2, 5, "Delta", 0, 50);
    db->exec("DELETE FROM CNAE WHERE NNIVEL=4 AND CCNAE=2511000 AND NSEQNC=1", {});
    db->exec("INSERT INTO CNAE (NNIVEL, CCNAE, NSEQNC, DCNAE, W) VALUES (4,2511000,1,'Estruturas',1)", {});
    for (int resposta : {ui::vbOK, ui::vbCancel}) {
        SCOPED_TRACE(resposta);
        MsgBoxRecorder rec;
        rec.answer(resposta);
        frmVTQ* w = abrir();
        w->cmdContinuar_Click();
        ASSERT_EQ(rec.prompts(),
                  QStringList{"Anote este Numero : <438> : Object doesn't support this property or method: "
                              "frmVTQCadast.Exibir_Cadastro"});
        EXPECT_EQ(rec.shown()[0].style, ui::vbCritical + ui::vbOKCancel);
        EXPECT_EQ(aberta("frmVTQCadast"), resposta == ui::vbOK);
        EXPECT_EQ(gDcnae.toString(), "Estruturas");
        ui::Forms::unload("MDIForm1");
        QApplication::processEvents();
    }
}

TEST_F(ChooserTest, ContinuarWithoutTheRequestRowOfThatDateStaysInTheChooser) {
    db->memorial(1, 1, "Alfa", 0);
    db->exec("UPDATE EMPRSQUEST SET AINFRM=? WHERE NMUNCP=1", {QDate(2024, 3, 14)});
    MsgBoxRecorder rec;
    rec.answer(ui::vbOK);
    frmVTQ* w = abrir();
    w->cmdContinuar_Click();
    ASSERT_EQ(rec.prompts(), QStringList{"Objeto do VTQ não cadastrado"});
    EXPECT_EQ(rec.shown()[0].style, ui::vbCritical);
    EXPECT_EQ(rec.shown()[0].title, "VTQ");
    EXPECT_TRUE(aberta("frmVTQ"));
    EXPECT_FALSE(ui::Forms::isLoaded("frmMateriaPrimaConsl"));
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);
}

// An activity the reference table lacks (an imported memorial's code) names no description and
// no weight; the registration window opens all the same.
TEST_F(ChooserTest, ContinuarWithAnActivityTheTableLacksOpensTheRegistrationWindowWithoutIt) {
    db->memorial(2, 5, "Delta", 0, 4);
    db->exec("UPDATE EMPRS SET CIBGE=9999999999 WHERE NMUNCP=2", {});
    gDcnae = "Atividade anterior";
    gCnaeW = 2.5;
    Janela::comExibirCadastro = true;
    MsgBoxRecorder rec;
    frmVTQ* w = abrir();
    w->cmdContinuar_Click();
    EXPECT_TRUE(rec.prompts().isEmpty());
    EXPECT_EQ(gDcnae.toString(), "");
    EXPECT_TRUE(gCnaeW.isEmptyOrNull());
    EXPECT_EQ(Janela::exibicoes, 1);
    EXPECT_TRUE(aberta("frmVTQCadast"));
    EXPECT_FALSE(ui::Forms::isLoaded("frmVTQ"));
}

// ---------------------------------------------------------------- deletion

TEST_F(ChooserTest, ExcluirRemovesTheMemorialFromEveryTableAndNothingElse) {
    db->completo(5, 1, "Alfa");
    db->completo(5, 2, "Beta");
    db->completo(6, 1, "Gama");
    QMap<QString, long> antes;
    for (const QString& t : kTabelas) {
        ASSERT_GT(db->linhas(t, 5, 1), 0) << t.toStdString();
        antes[t] = db->linhas(t, 5, 2) + db->linhas(t, 6, 1);
    }
    const Value perguntas = db->campo("SELECT count(*) FROM DICNRQUEST", {});
    MsgBoxRecorder rec;
    rec.answer(ui::vbNo); // export offer of the first row (status OK)
    frmVTQ* w = abrir();
    // Without the schema's cascades, so that each of the twenty-six statements has to do its part.
    gBanco->Execute("PRAGMA foreign_keys=OFF");

    rec.answer(ui::vbNo);
    w->cmdExcluir->click();
    EXPECT_EQ(rec.lastPrompt(), "Confirma a Exclusão ?");
    EXPECT_EQ(rec.shown().last().style, ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2);
    EXPECT_EQ(db->linhas("EMPRS", 5, 1), 1);
    EXPECT_EQ(gNmuncp, 0);

    // The memorial deleted was the current one.
    gNmuncp = 5;
    gNseqnc = 1;
    gAinfrm = QDate(2024, 3, 15);
    gDrazaosocil = "Anterior";
    rec.answer(ui::vbYes).answer(ui::vbOK);
    w->cmdExcluir->click();
    EXPECT_EQ(rec.lastPrompt(), "Excluído com Sucesso");
    EXPECT_EQ(rec.shown().last().style, ui::vbInformation);
    for (const QString& t : kTabelas) {
        EXPECT_EQ(db->linhas(t, 5, 1), 0) << t.toStdString();
        EXPECT_EQ(db->linhas(t, 5, 2) + db->linhas(t, 6, 1), antes[t]) << t.toStdString();
    }
    EXPECT_EQ(db->campo("SELECT count(*) FROM DICNRQUEST", {}), perguntas);
    // The deleted memorial is no longer the current one; the company name stays.
    EXPECT_EQ(gNmuncp, 0);
    EXPECT_EQ(gNseqnc, 0);
    EXPECT_FALSE(gAinfrm.isValid());
    EXPECT_EQ(gDrazaosocil.toString(), "Anterior");
    // The same row index now shows the memorial that followed.
    EXPECT_EQ(coluna(w, 0), (QStringList{"Código", "005000002", "006000001"}));
    EXPECT_EQ(coluna(w, 3), (QStringList{"Situação", "OK", "OK"}));
    EXPECT_EQ(w->fgrVTQ->Row(), 1);
    EXPECT_EQ(w->fgrVTQ->ColSel(), 3);
    EXPECT_TRUE(gTransacao.isEmpty());
    EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
}

TEST_F(ChooserTest, ExcluirTheLastRowsUntilTheListIsEmpty) {
    db->memorial(1, 1, "Alfa", 0);
    db->memorial(1, 2, "Beta", 0);
    MsgBoxRecorder rec;
    frmVTQ* w = abrir();
    w->fgrVTQ->setRow(2);
    rec.answer(ui::vbYes).answer(ui::vbOK);
    w->cmdExcluir_Click();
    EXPECT_EQ(w->fgrVTQ->Rows(), 2);
    EXPECT_EQ(w->fgrVTQ->Row(), 1);
    EXPECT_TRUE(w->cmdAlterar->isEnabled());

    rec.answer(ui::vbYes).answer(ui::vbOK);
    w->cmdExcluir_Click();
    EXPECT_EQ(w->fgrVTQ->Rows(), 1);
    EXPECT_EQ(w->fgrVTQ->Row(), 0);
    EXPECT_FALSE(w->cmdContinuar->isEnabled());
    EXPECT_FALSE(w->cmdAlterar->isEnabled());
    EXPECT_FALSE(w->cmdExcluir->isEnabled());
    EXPECT_EQ(coluna(w, 0), QStringList{"Código"});
    EXPECT_EQ(db->campo("SELECT count(*) FROM EMPRS", {}).toLongLong(), 0);
}

// After a deletion the buttons are those of the row then selected, as a click on it leaves them:
// "&Continuar" only for a registered company; and the current memorial, another one, stays.
TEST_F(ChooserTest, ExcluirLeavesTheButtonsOfTheRowNowSelected) {
    const struct {
        const char* nome;
        QStringList razoes; // memorials 1/1, 1/2, ...
        int excluida;       // the row selected and deleted
        bool continuar;     // enabled afterwards
    } casos[] = {
        {"a placeholder deleted, a company's row selected", {"Alfa", kNbsp}, 2, true},
        {"a placeholder deleted, the next row a company's", {kNbsp, "Beta"}, 1, true},
        {"a company deleted, a placeholder's row selected", {"Alfa", kNbsp}, 1, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        db->exec("DELETE FROM EMPRS", {});
        db->exec("DELETE FROM EMPRSINVNT", {});
        db->exec("DELETE FROM EMPRSQUEST", {});
        for (int i = 0; i < c.razoes.size(); ++i)
            db->memorial(1, i + 1, c.razoes[i], 0);
        gNmuncp = 9;
        gNseqnc = 9;
        MsgBoxRecorder rec;
        frmVTQ* w = abrir();
        w->fgrVTQ->setRow(c.excluida);
        w->fgrVTQ_Click();
        rec.answer(ui::vbYes).answer(ui::vbOK);
        w->cmdExcluir_Click();
        ASSERT_EQ(rec.prompts(), (QStringList{"Confirma a Exclusão ?", "Excluído com Sucesso"}));
        ASSERT_EQ(w->fgrVTQ->Rows(), c.razoes.size());
        EXPECT_EQ(w->cmdContinuar->isEnabled(), c.continuar);
        EXPECT_TRUE(w->cmdAlterar->isEnabled());
        EXPECT_TRUE(w->cmdExcluir->isEnabled());
        EXPECT_EQ(gNmuncp, 9);
        EXPECT_EQ(gNseqnc, 9);
        ui::Forms::unload("MDIForm1");
        QApplication::processEvents();
    }
}

TEST_F(ChooserTest, AFailingDeleteRollsBackTheWholeMemorial) {
    db->completo(5, 1, "Alfa", 0);
    QMap<QString, long> antes;
    for (const QString& t : kTabelas)
        antes[t] = db->linhas(t, 5, 1);
    // The last of the twenty-six statements fails.
    db->exec("CREATE TRIGGER nega BEFORE DELETE ON EMPRSQUEST BEGIN SELECT RAISE(ABORT, 'bloqueado'); END",
             {});
    MsgBoxRecorder rec;
    frmVTQ* w = abrir();
    rec.answer(ui::vbYes).answer(ui::vbOK);
    w->cmdExcluir_Click();
    ASSERT_EQ(rec.prompts().size(), 2);
    EXPECT_NE(rec.prompts()[1], "Excluído com Sucesso");
    EXPECT_TRUE(rec.shown()[1].title.startsWith("-Fonte : "));
    for (const QString& t : kTabelas)
        EXPECT_EQ(db->linhas(t, 5, 1), antes[t]) << t.toStdString();
    EXPECT_EQ(coluna(w, 0), (QStringList{"Código", "005000001"}));
    EXPECT_TRUE(gTransacao.isEmpty());
    EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
}

// The memorial went meanwhile (removed behind the chooser's back): nothing is removed, the chooser
// says so instead of reporting success, and the list shows what is left.
TEST_F(ChooserTest, ExcluirOfAMemorialAlreadyGoneSaysNothingWasRemoved) {
    db->memorial(1, 1, "Alfa", 0);
    db->memorial(1, 2, "Beta", 0);
    MsgBoxRecorder rec;
    frmVTQ* w = abrir();
    for (const char* tabela : {"EMPRSINVNT", "EMPRS", "EMPRSQUEST"})
        db->exec(QStringLiteral("DELETE FROM %1 WHERE NMUNCP = 1 AND NSEQNC = 1").arg(QLatin1String(tabela)), {});
    rec.answer(ui::vbYes).answer(ui::vbOK);
    w->cmdExcluir_Click();
    EXPECT_EQ(rec.prompts(),
              (QStringList{"Confirma a Exclusão ?", "Registro não encontrado. Nada foi alterado."}));
    EXPECT_EQ(rec.shown().last().style, ui::vbExclamation);
    EXPECT_EQ(coluna(w, 0), (QStringList{"Código", "001000002"}));
    EXPECT_EQ(db->linhas("EMPRS", 1, 2), 1);
}

// ---------------------------------------------------------------- "Tela inicial"

TEST_F(ChooserTest, TelaInicialReportsEachGapWritesStatusAndFlagsAndClosesTheFrame) {
    // 1 complete, stored 0.
    db->memorial(1, 1, "Completa", 0);
    db->basicos(1, 1);
    // 2 a request naming situation 4, delivery only: all its sequence asks for.
    db->memorial(1, 2, "Isenta", 1, 4);
    db->entrega(1, 2);
    // 3 exported, without its delivery row.
    db->memorial(1, 3, "Exportada", 2);
    db->basicos(1, 3);
    db->exec("DELETE FROM ENTRG WHERE NMUNCP=1 AND NSEQNC=3", {});
    // 4 water, balanced to the cent (10.004 against 10.0), as much let out.
    db->memorial(1, 4, "Agua ok", 0, 0, {4});
    db->basicos(1, 4);
    db->balanco(1, 4, 1, 6.004);
    db->balanco(1, 4, 5, 4.0);
    db->balanco(1, 4, 32, 10.0);
    db->balanco(1, 4, 62, 10.0);
    db->despejo(1, 4);
    // 5 water, unbalanced (10.006 against 10.0), as much as captured let out.
    db->memorial(1, 5, "Agua desequilibrada", 1, 0, {4});
    db->basicos(1, 5);
    db->balanco(1, 5, 1, 10.006);
    db->balanco(1, 5, 32, 10.0);
    db->balanco(1, 5, 62, 10.01);
    db->despejo(1, 5);
    // 6 water without balance lines and without discharge, empty status.
    db->memorial(1, 6, "Sem agua", Value::null(), 0, {4});
    db->basicos(1, 6);
    // 7 complete, empty status (read as incomplete: raised to 1), stacks although no air section.
    db->memorial(1, 7, "Com chamine", Value::null());
    db->basicos(1, 7);
    db->chamine(1, 7);
    // 8 fuels and air required, both missing.
    db->memorial(1, 8, "Sem combustivel", 0, 0, {2, 3});
    db->basicos(1, 8);
    // 9 captured water without any use line stored: nothing to compare; the sanitary use the
    // balance window derives from the staff takes it all, and as much is let out.
    db->memorial(1, 9, "So captacao", 0, 0, {4});
    db->basicos(1, 9);
    db->exec("UPDATE EMPRSINVNT SET QFUNCNPRODT=40, QFUNCNADMNS=10 WHERE NMUNCP=1 AND NSEQNC=9", {});
    db->balanco(1, 9, 1, derivados::Linha_Uso_Sanitario(50));
    db->balanco(1, 9, 62, derivados::Linha_Uso_Sanitario(50));
    db->despejo(1, 9);

    MsgBoxRecorder rec;
    frmVTQ* w = abrir();
    const QStringList esperado = {
        "Preenchimento Obrigatório da Entrega do VTQ para 001000003",
        // The balance window's rule, told once, naming the memorial.
        "Memorial 001000005: O \"Total de Uso\" (10) da janela \"Balanço Hídrico\" difere do \"Total Captado\" (10,01). Abra a "
        "janela \"Balanço Hídrico\": ela já vem em alteração; iguale os dois totais e confirme com \"OK\".",
        "Preenchimento Obrigatório do Balanço Hídrico para 001000006",
        "Preenchimento Obrigatório de Efluentes Líquidos para 001000006",
        "Preenchimento Obrigatório de Combustíveis para 001000008",
        "Preenchimento Obrigatório de Emissões Atmosféricas para 001000008",
    };
    for (int i = 0; i < esperado.size(); ++i)
        rec.answer(ui::vbOK);
    w->cmdVoltar->click();
    EXPECT_EQ(rec.prompts(), esperado);
    for (const auto& box : rec.shown()) {
        EXPECT_EQ(box.style, ui::vbCritical);
        EXPECT_EQ(box.title, "VTQ");
    }
    const QList<Value> situacoes = {1, 1, 0, 1, 0, 0, 1, 0, 1};
    for (int s = 1; s <= 9; ++s) {
        SCOPED_TRACE(s);
        const Value got = db->situacao(1, s);
        if (situacoes[s - 1].isNull())
            EXPECT_TRUE(got.isNull());
        else
            EXPECT_EQ(got.toLongLong(), situacoes[s - 1].toLongLong());
        auto flag = [&](const char* col) {
            return db
                ->campo(QStringLiteral("SELECT %1 FROM EMPRSINVNT WHERE NMUNCP=1 AND NSEQNC=?").arg(col), {s})
                .toBool();
        };
        EXPECT_EQ(flag("SINVNTAR"), s == 7);
        EXPECT_EQ(flag("SINVNTAGUA"), s == 4 || s == 5 || s == 9);
        EXPECT_EQ(flag("SINVNTRESDU"), s != 2);
    }
    QApplication::processEvents();
    EXPECT_FALSE(ui::Forms::isLoaded("MDIForm1"));
    EXPECT_FALSE(ui::Forms::isLoaded("frmVTQ"));
    EXPECT_EQ(ui::mousePointer(), ui::vbDefault);
}

// Memorials whose rows a window refuses (the sanitary sewage without its flow, the same in each):
// each box of the sweep names the memorial it is about.
TEST_F(ChooserTest, TelaInicialNamesTheMemorialOfEachRowAWindowRefuses) {
    for (int s = 1; s <= 3; ++s) {
        db->memorial(1, s, "Sem vazao", 1, 0, {4});
        db->basicos(1, s);
        db->balanco(1, s, 1, 10.0);
        db->balanco(1, s, 32, 10.0);
        db->balanco(1, s, 62, 10.0);
        db->despejo(1, s, 999901);
        db->exec("UPDATE AGUA SET QVAZAO=0, QVAZAOLANCM=0 WHERE NMUNCP=1 AND NSEQNC=?", {s});
    }
    MsgBoxRecorder rec;
    frmVTQ* w = abrir();
    for (int i = 0; i < 3; ++i)
        rec.answer(ui::vbOK);
    w->cmdVoltar->click();
    const QStringList caixas = rec.prompts();
    ASSERT_EQ(caixas.size(), 3) << caixas.join(QLatin1Char('\n')).toStdString();
    for (int s = 1; s <= 3; ++s) {
        SCOPED_TRACE(s);
        const QString m = caixas[s - 1];
        EXPECT_TRUE(m.startsWith(QStringLiteral("Memorial 00100000%1: A janela \"%2\" (despejo 999901/1) não aceita")
                                     .arg(s)
                                     .arg(derivados::kJanelaDespejos)))
            << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("\"Vazão (m³/d)\""))) << m.toStdString();
        EXPECT_EQ(db->situacao(1, s).toLongLong(), 0);
    }
}

TEST_F(ChooserTest, TelaInicialStopsAtAMemorialWithoutQuestionnaire) {
    db->memorial(1, 1, "Completa", 0);
    db->basicos(1, 1);
    db->exec(
        "INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, ACADST, CSITCA) VALUES (1, 2, 'Sem pedido', ?, 1)",
        {QDate(2024, 3, 15)});
    db->memorial(1, 3, "Incompleta", 1);
    MsgBoxRecorder rec;
    rec.answer(ui::vbOK);
    frmVTQ* w = abrir();
    w->cmdVoltar_Click();
    ASSERT_EQ(rec.prompts().size(), 1);
    EXPECT_TRUE(rec.prompts()[0].contains(QString::number(dao::errNoCurrentRecord) + ":"));
    EXPECT_EQ(db->situacao(1, 1).toLongLong(), 1);
    EXPECT_EQ(db->situacao(1, 3).toLongLong(), 1);
    EXPECT_TRUE(aberta("frmVTQ"));
    EXPECT_TRUE(ui::Forms::isLoaded("MDIForm1"));
    EXPECT_EQ(w->fgrVTQ->TextMatrix(1, 3), "OK");
}

// Each memorial's status and flags are written together: a failing write leaves that memorial as
// stored (its row text too) and stops the sweep; the memorials before it keep what was written.
TEST_F(ChooserTest, TelaInicialWritesEachMemorialAllOrNothing) {
    for (int s = 1; s <= 3; ++s) {
        db->memorial(1, s, "Completa", 0);
        db->basicos(1, s);
    }
    db->exec("UPDATE EMPRSINVNT SET SINVNTAR=1", {}); // none has a stack: the sweep writes 0
    db->exec("CREATE TRIGGER nega BEFORE UPDATE OF SINVNTRESDU ON EMPRSINVNT WHEN NEW.NSEQNC = 2 "
             "BEGIN SELECT RAISE(ABORT, 'bloqueado'); END",
             {});
    MsgBoxRecorder rec;
    rec.answer(ui::vbOK);
    frmVTQ* w = abrir();
    w->cmdVoltar_Click();
    ASSERT_EQ(rec.prompts().size(), 1);
    EXPECT_TRUE(rec.prompts()[0].contains("bloqueado"));
    auto chamine = [&](int s) {
        return db->campo("SELECT SINVNTAR FROM EMPRSINVNT WHERE NMUNCP=1 AND NSEQNC=?", {s}).toBool();
    };
    EXPECT_EQ(db->situacao(1, 1).toLongLong(), 1);
    EXPECT_FALSE(chamine(1));
    EXPECT_EQ(db->situacao(1, 2).toLongLong(), 0); // neither its status
    EXPECT_TRUE(chamine(2));                       // nor the flag written before the failure
    EXPECT_EQ(db->situacao(1, 3).toLongLong(), 0); // not examined
    EXPECT_EQ(coluna(w, 3), (QStringList{"Situação", "OK", "INCOMPLETO", "INCOMPLETO"}));
    EXPECT_TRUE(ui::Forms::isLoaded("MDIForm1"));
    EXPECT_TRUE(gTransacao.isEmpty());
    EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
}

// While the sweep's box about the second memorial waits, the first memorial's new status is
// committed into VTQ.MDB itself: a copy of the file read with plain SQLite has it, and no
// other file lies beside it.
TEST_F(ChooserTest, TelaInicialCommitsIntoTheFileBeforeEachBox) {
    db->memorial(1, 1, "Completa", 0);
    db->basicos(1, 1);
    db->memorial(1, 2, "Sem entrega", 1);
    db->basicos(1, 2);
    db->exec("DELETE FROM ENTRG WHERE NSEQNC=2", {});
    struct Copia : ui::MsgBoxHandler {
        Copia() { anterior = ui::setMsgBoxHandler(this); }
        ~Copia() override { ui::setMsgBoxHandler(anterior); }
        int msgBox(const QString& prompt, int, const QString&) override {
            perguntas << prompt;
            arquivos = QDir(sys::AppPath()).entryList(QDir::Files);
            const QString copia =
                QDir::temp().filePath(QStringLiteral("vtq_copia_%1.mdb").arg(qApp->applicationPid()));
            QFile::remove(copia);
            QFile::copy(sys::AppPath() + "/VTQ.MDB", copia);
            sqlite3* raw = nullptr;
            if (sqlite3_open_v2(QFile::encodeName(copia).constData(), &raw, SQLITE_OPEN_READONLY, nullptr) ==
                SQLITE_OK) {
                sqlite3_stmt* st = nullptr;
                sqlite3_prepare_v2(
                    raw, "SELECT group_concat(CSITCA, ',') FROM (SELECT CSITCA FROM EMPRS ORDER BY NSEQNC)",
                    -1, &st, nullptr);
                if (st && sqlite3_step(st) == SQLITE_ROW)
                    situacoes = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
                sqlite3_finalize(st);
            }
            sqlite3_close(raw);
            QFile::remove(copia);
            return ui::vbOK;
        }
        QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
        ui::MsgBoxHandler* anterior;
        QStringList perguntas, arquivos;
        QString situacoes;
    } copia;
    frmVTQ* w = abrir();
    w->cmdVoltar_Click();
    EXPECT_EQ(copia.perguntas, QStringList{"Preenchimento Obrigatório da Entrega do VTQ para 001000002"});
    EXPECT_EQ(copia.situacoes, "1,1"); // the first raised from 0 to 1; the second not yet written
    EXPECT_EQ(copia.arquivos, QStringList{"VTQ.MDB"});
    EXPECT_EQ(db->situacao(1, 2).toLongLong(), 0);
}

// While an error box of the sweep waits, another program saves into VTQ.MDB (the user leaves the
// box up and the other program goes on working): its save goes through, as it does behind the
// sweep's gap boxes, whether the sweep was only reading (a table missing from the database) or had
// already written a memorial (a memorial without its questionnaire after one whose status it
// raised, which stays written). Then the sweep stops with the chooser open and nothing left open.
TEST_F(ChooserTest, TelaInicialsErrorBoxLetsAnotherProgramSave) {
    struct OutroGravaNaCaixa : ui::MsgBoxHandler {
        explicit OutroGravaNaCaixa(QString arquivo_) : arquivo(std::move(arquivo_)) {
            anterior = ui::setMsgBoxHandler(this);
        }
        ~OutroGravaNaCaixa() override { ui::setMsgBoxHandler(anterior); }
        int msgBox(const QString& prompt, int, const QString&) override {
            perguntas << prompt;
            gravacoes << OutroPrograma::gravar(
                arquivo, QStringLiteral("UPDATE EMPRS SET DRAZAOSOCIL = 'Outro programa' WHERE NSEQNC = 1"));
            return ui::vbOK;
        }
        QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
        QString arquivo;
        ui::MsgBoxHandler* anterior;
        QStringList perguntas, gravacoes;
    };
    db->memorial(1, 1, "Completa", 0);
    db->basicos(1, 1);
    const struct {
        const char* nome;
        std::function<void()> preparar;
        const char* erro;        // in the box
        qint64 situacaoPrimeiro; // the first memorial's status after the sweep (stored 0)
    } casos[] = {
        {"a memorial without its questionnaire after a memorial written",
         [&] {
             db->exec("INSERT INTO EMPRS (NMUNCP, NSEQNC, DRAZAOSOCIL, ACADST, CSITCA) VALUES "
                      "(1, 2, 'Sem pedido', ?, 1)",
                      {QDate(2024, 3, 15)});
         },
         "3021:", 1},
        {"a table missing while reading", [&] { db->exec("DROP TABLE MAQNAEQUPM", {}); },
         "está danificado ou não é o banco de dados deste programa", 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        db->exec("UPDATE EMPRS SET CSITCA = 0, DRAZAOSOCIL = 'Completa' WHERE NMUNCP=1 AND NSEQNC=1", {});
        c.preparar();
        frmVTQ* w = abrir();
        {
            OutroGravaNaCaixa outro(folder.databasePath());
            w->cmdVoltar_Click();
            ASSERT_EQ(outro.perguntas.size(), 1);
            EXPECT_TRUE(outro.perguntas[0].contains(QString::fromUtf8(c.erro)))
                << outro.perguntas[0].toStdString();
            EXPECT_EQ(outro.gravacoes[0].toStdString(), "") << "the other program's save was refused";
        }
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
        EXPECT_EQ(db->campo("SELECT DRAZAOSOCIL FROM EMPRS WHERE NMUNCP=1 AND NSEQNC=1", {}).toString(),
                  "Outro programa");
        EXPECT_EQ(db->situacao(1, 1).toLongLong(), c.situacaoPrimeiro);
        EXPECT_TRUE(aberta("frmVTQ"));
        ui::Forms::unloadAll();
        QApplication::processEvents();
    }
}

// ---------------------------------------------------------------- "Tela inicial" and another program

// Memorials the sweep meets, swept once before each test: complete with a stored 0, without its
// delivery row, exported with water and a stack, with no status. Their statuses and flags are then
// as the sweep finds them.
class VarreduraComOutroPrograma : public ChooserTest {
  protected:
    void SetUp() override {
        ChooserTest::SetUp();
        db->memorial(1, 1, "Completa", 0);
        db->basicos(1, 1);
        db->memorial(1, 2, "Sem entrega", 1);
        db->basicos(1, 2);
        db->exec("DELETE FROM ENTRG WHERE NMUNCP=1 AND NSEQNC=2", {});
        db->memorial(1, 3, "Agua e chamine", 2, 0, {4});
        db->basicos(1, 3);
        db->balanco(1, 3, 1, 10.0);
        db->balanco(1, 3, 32, 10.0);
        db->balanco(1, 3, 62, 10.0);
        db->despejo(1, 3);
        db->chamine(1, 3);
        db->memorial(1, 4, "Sem situacao", Value::null());
        db->basicos(1, 4);
        EXPECT_EQ(varrer(), kLacuna);
        EXPECT_EQ(db->situacao(1, 1).toLongLong(), 1);
        EXPECT_EQ(db->situacao(1, 2).toLongLong(), 0);
        EXPECT_EQ(db->campo("SELECT count(*) FROM EMPRSINVNT WHERE SINVNTAR IS NULL OR SINVNTAGUA IS NULL "
                            "OR SINVNTRESDU IS NULL",
                            {})
                      .toLongLong(),
                  0);
    }
    // "Tela inicial" on the chooser shown anew (its offer to export declined); every box of the
    // sweep answered OK. The boxes the sweep showed, one after the other.
    std::string varrer() {
        frmVTQ* w = nullptr;
        {
            MsgBoxRecorder oferta;
            oferta.answer(ui::vbNo);
            w = abrir();
        }
        MsgBoxRecorder rec;
        for (int i = 0; i < 5; ++i)
            rec.answer(ui::vbOK);
        w->cmdVoltar_Click();
        QApplication::processEvents();
        caixas = rec.shown();
        return rec.prompts().join(" | ").toStdString();
    }
    static bool escolhaAberta() { return ui::Forms::isLoaded("frmVTQ") || ui::Forms::isLoaded("MDIForm1"); }
    QByteArray bytes() const {
        QFile f(folder.databasePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    inline static const std::string kLacuna = "Preenchimento Obrigatório da Entrega do VTQ para 001000002";
    QList<testsupport::ShownBox> caixas;
};

// With the database held by another program in the middle of a save, "Tela inicial" finds every
// status and flag as stored: it writes nothing, so it waits for nobody, shows no box but the gap
// it reports, and closes the chooser, each time; VTQ.MDB stays byte for byte as it was.
TEST_F(VarreduraComOutroPrograma, NothingToChangeWaitsForNobodyAndClosesTheChooser) {
    const QByteArray antes = bytes();
    OutroPrograma outro(folder.databasePath(), OutroPrograma::Gravando);
    ASSERT_TRUE(outro.segura());
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        EXPECT_EQ(varrer(), kLacuna);
        EXPECT_FALSE(escolhaAberta());
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
    }
    EXPECT_EQ(outro.esperas(), 0) << "the sweep waited for the other program";
    EXPECT_FALSE(outro.liberado());
    EXPECT_TRUE(outro.liberar());
    EXPECT_TRUE(bytes() == antes) << "VTQ.MDB changed";
    EXPECT_FALSE(QFileInfo::exists(folder.databasePath() + "-journal"));
}

// A status or a flag that changed since the last sweep is written as before: the sweep waits for
// the other program; let go meanwhile, the change is saved and the chooser closes; kept, the words
// name the database, nothing is saved and the chooser stays open.
TEST_F(VarreduraComOutroPrograma, AChangeWaitsForTheOtherProgramThenSavesOrNamesIt) {
    const QString ocupado =
        QStringLiteral("O banco de dados %1 está sendo usado por outro programa. Feche-o e tente de novo. "
                       "Nada foi salvo.")
            .arg(QDir::toNativeSeparators(QFileInfo(folder.databasePath()).absoluteFilePath()));
    const QString situacao = "SELECT CSITCA FROM EMPRS WHERE NMUNCP=1 AND NSEQNC=1";
    const struct {
        const char* nome;
        std::function<void()> mudar; // since the last sweep
        QString lido;                // what the sweep writes
        bool solta;                  // the other program lets go while the sweep waits
        Value esperado;
    } casos[] = {
        {"status, let go", [&] { db->exec("UPDATE EMPRS SET CSITCA=0 WHERE NMUNCP=1 AND NSEQNC=1", {}); },
         situacao, true, 1}, // complete: raised to 1
        {"flag, let go", [&] { db->chamine(1, 4); },
         "SELECT SINVNTAR FROM EMPRSINVNT WHERE NMUNCP=1 AND NSEQNC=4", true, true},
        {"status, kept", [&] { db->exec("UPDATE EMPRS SET CSITCA=0 WHERE NMUNCP=1 AND NSEQNC=1", {}); },
         situacao, false, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        c.mudar();
        const QByteArray antes = bytes();
        OutroPrograma outro(folder.databasePath(), OutroPrograma::Gravando);
        ASSERT_TRUE(outro.segura());
        if (c.solta) outro.liberarQuandoEsperarem();
        const std::string mostradas = varrer();
        EXPECT_GE(outro.esperas(), 1) << "the sweep did not wait for the other program";
        EXPECT_TRUE(outro.liberar());
        EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
        EXPECT_EQ(db->campo(c.lido, {}), c.esperado);
        if (c.solta) {
            EXPECT_EQ(mostradas, kLacuna);
            EXPECT_FALSE(escolhaAberta());
        } else {
            EXPECT_EQ(mostradas, ocupado.toStdString());
            if (!caixas.isEmpty()) {
                EXPECT_EQ(caixas.last().style, ui::vbExclamation);
                EXPECT_EQ(caixas.last().title, "VTQ");
            }
            EXPECT_TRUE(aberta("frmVTQ"));
            EXPECT_TRUE(bytes() == antes) << "VTQ.MDB changed";
        }
        ui::Forms::unloadAll();
        QApplication::processEvents();
    }
}

// Another program reading the database keeps the sweep's commit from going through: the words
// name the database, and the list shows each status as the file holds it (the first memorial's
// change, written in the batch, was not saved).
TEST_F(VarreduraComOutroPrograma, ACommitAReaderHoldsBackLeavesTheListAsTheFile) {
    db->exec("UPDATE EMPRS SET CSITCA=0 WHERE NMUNCP=1 AND NSEQNC=1", {});
    const QByteArray antes = bytes();
    OutroPrograma outro(folder.databasePath(), OutroPrograma::Lendo);
    ASSERT_TRUE(outro.segura());
    const std::string mostradas = varrer();
    EXPECT_TRUE(mostradas.find("está sendo usado por outro programa") != std::string::npos) << mostradas;
    EXPECT_GE(outro.esperas(), 1);
    EXPECT_TRUE(outro.liberar());
    EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
    EXPECT_TRUE(bytes() == antes) << "VTQ.MDB changed";
    ASSERT_TRUE(aberta("frmVTQ"));
    auto* w = ui::Forms::get<frmVTQ>("frmVTQ");
    EXPECT_EQ(coluna(w, 3).join(", ").toStdString(), situacoesDoArquivo().join(", ").toStdString());
}

// The database itself ends the sweep's transaction (a trigger's RAISE(ROLLBACK) as the second
// memorial is written): that is told in words, not in the engine's; the first memorial's change
// went with it, and the list shows each status as the file holds it.
TEST_F(ChooserTest, TelaInicialTellsTheDatabaseEndingItsTransactionAndListsTheFile) {
    for (int s = 1; s <= 2; ++s) {
        db->memorial(1, s, "Completa", 0);
        db->basicos(1, s);
    }
    db->exec("UPDATE EMPRSINVNT SET SINVNTAR=0, SINVNTAGUA=0, SINVNTRESDU=1", {});
    db->exec("CREATE TRIGGER fim BEFORE UPDATE OF CSITCA ON EMPRS WHEN NEW.NSEQNC = 2 "
             "BEGIN SELECT RAISE(ROLLBACK, 'fim'); END",
             {});
    MsgBoxRecorder rec;
    rec.answer(ui::vbOK).answer(ui::vbOK);
    frmVTQ* w = abrir();
    w->cmdVoltar_Click();
    ASSERT_EQ(rec.prompts().size(), 2) << rec.prompts().join(" | ").toStdString();
    EXPECT_EQ(rec.prompts()[0].toStdString(),
              "O banco de dados desfez a gravação em andamento depois de um erro: nada dela foi salvo.");
    EXPECT_EQ(rec.shown()[0].title.toStdString(), "VTQ");
    EXPECT_TRUE(rec.prompts()[1].endsWith(":fim")) << rec.prompts()[1].toStdString();
    EXPECT_EQ(db->situacao(1, 1).toLongLong(), 0);
    EXPECT_EQ(coluna(w, 3).join(", ").toStdString(), situacoesDoArquivo().join(", ").toStdString());
    EXPECT_TRUE(aberta("frmVTQ"));
    EXPECT_EQ(dao::DBEngine().transactionLevel(), 0);
}

TEST_F(ChooserTest, TelaInicialOnAnEmptyDatabaseClosesTheFrameAtOnce) {
    MsgBoxRecorder rec;
    frmVTQ* w = abrir();
    w->cmdVoltar_Click();
    QApplication::processEvents();
    EXPECT_FALSE(ui::Forms::isLoaded("MDIForm1"));
    EXPECT_TRUE(rec.prompts().isEmpty());
}

} // namespace

// ---------------------------------------------------------------- a database that cannot be used

// Started on a database the program cannot use (missing, damaged, empty, another program's), the
// chooser has no list to show: it never opens, "&Arquivo" reports the failure again each time,
// nothing breaks and the file stays as it was.
TEST_F(ChooserTest, NeverOpensOnADatabaseThatCannotBeUsed) {
    db.reset();
    banco->Close();
    banco.reset();
    for (const menutest::BancoInutil& caso : menutest::kBancosInuteis) {
        SCOPED_TRACE(caso.nome);
        ProgramFolder pasta;
        caso.preparar(pasta.databasePath());
        const QByteArray antes = menutest::conteudo(pasta.databasePath());
        MsgBoxRecorder rec;
        rec.answer(ui::vbOK);
        ui::Forms::get(QStringLiteral("F1_TelaPrincipal"))->Show(); // the start-up and its notice
        testsupport::processEvents();
        rec.answer(ui::vbOK);
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
        testsupport::processEvents();
        ASSERT_EQ(rec.shown().size(), 2) << rec.prompts().join(" | ").toStdString();
        auto* frame = qobject_cast<MDIForm1*>(ui::Forms::loaded(QStringLiteral("MDIForm1")));
        ASSERT_TRUE(frame);
        EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmVTQ")));
        const QString falha = rec.lastPrompt();
        EXPECT_EQ(falha, menutest::mensagem(caso, pasta.path()));
        EXPECT_EQ(rec.shown().last().title, "VTQ");
        for (int vez = 0; vez < 2; ++vez) {
            rec.clear();
            rec.answer(ui::vbOK);
            frame->zMenuArquivo_Click();
            testsupport::processEvents();
            EXPECT_EQ(rec.prompts(), QStringList{falha});
            EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmVTQ")));
        }
        ui::Forms::unloadAll();
        QApplication::processEvents();
        resetGlobals();
        EXPECT_EQ(menutest::conteudo(pasta.databasePath()), antes);
    }
}
