// The main menu: start-up, its own connection, the menu entries and the data-entry frame.
#include "app/forms.h"
#include "core/ajuda.h"
#include "core/banco.h"
#include "core/globals.h"
#include "core/mdiform.h"
#include "menu/F1_TelaPrincipal.h"
#include "menu/frmVTQ.h"
#include "platform/controls.h"
#include "platform/flexgrid.h"
#include "platform/system.h"
#include "tests/menu/bancos_inuteis.h"
#include "tests/menu/memoriais.h"
#include "tests/support/events.h"
#include "tests/support/msgbox_recorder.h"
#include "tests/support/program_folder.h"
#include "transfer/frmImportacao.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

using testsupport::MsgBoxRecorder;
using testsupport::ProgramFolder;

namespace {

class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        sys::resetLocaleInfo();
        registerAllForms();
        ended = 0;
        F1_TelaPrincipal::endProgram() = [this] { ++ended; };
    }
    void TearDown() override {
        ui::Forms::unloadAll();
        QApplication::processEvents();
        F1_TelaPrincipal::endProgram() = [] {};
        resetGlobals();
        sys::resetLocaleInfo();
    }
    F1_TelaPrincipal* load() {
        auto* menu = ui::Forms::get<F1_TelaPrincipal>("F1_TelaPrincipal");
        menu->Show();
        return menu;
    }
    int ended = 0;
};

} // namespace

TEST_F(MainMenuTest, LoadSetsFormatsOpensItsConnectionAndReadsTheVersion) {
    ProgramFolder folder;
    MsgBoxRecorder rec;
    const int before = sys::settingChangeCount();
    F1_TelaPrincipal* menu = load();
    EXPECT_EQ(menu->Caption(), "VTQ - Dossivar");
    EXPECT_EQ(sys::settingChangeCount() - before, 4);
    EXPECT_EQ(sys::shortDateFormat(), "dd/MM/yyyy");
    EXPECT_EQ(sys::timeFormat(), "HH:mm:ss");
    ASSERT_TRUE(menu->mBanco && menu->mBanco->isOpen());
    EXPECT_EQ(menu->mPagina.toLongLong(), 1);
    EXPECT_EQ(gVersao.toString(), "1.5");
    EXPECT_TRUE(sys::helpFile().endsWith("/Manual.chm"));
    EXPECT_FALSE(gBanco); // the data-entry connection opens only with the frame
    for (MenuLabel* l : menu->menuLabels()) EXPECT_TRUE(l->isEnabled());
}

TEST_F(MainMenuTest, LocaleFailuresAreReportedOnceEachAndTheLoadGoesOn) {
    struct Case {
        int failing;
        int notifications;
    } cases[] = {{31, 3}, {40, 1}, {41, 2}, {4099, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        ProgramFolder folder;
        sys::resetLocaleInfo();
        sys::setLocaleInfoFailure(c.failing);
        MsgBoxRecorder rec;
        rec.answer(ui::vbOK);
        const int before = sys::settingChangeCount();
        load();
        EXPECT_EQ(rec.prompts(), QStringList{"Não foi possível completar a operação!"});
        EXPECT_EQ(rec.shown().first().style, ui::vbInformation);
        EXPECT_EQ(rec.shown().first().title, "Erro");
        EXPECT_EQ(sys::settingChangeCount() - before, c.notifications);
        EXPECT_EQ(gVersao.toString(), "1.5");
        ui::Forms::unloadAll();
        QApplication::processEvents();
    }
}

TEST_F(MainMenuTest, MissingDatabaseIsNamedAtStartAndTheLoadGoesOn) {
    ProgramFolder folder(false);
    MsgBoxRecorder rec;
    rec.answer(ui::vbOK);
    F1_TelaPrincipal* menu = load();
    EXPECT_EQ(rec.prompts(), QStringList{menutest::mensagem(menutest::kBancosInuteis[0], folder.path())});
    EXPECT_EQ(rec.shown().first().style, ui::vbExclamation);
    EXPECT_EQ(rec.shown().first().title, "VTQ");
    EXPECT_FALSE(menu->mBanco);
    EXPECT_EQ(gVersao.toString(), "1.5");
    // "SAIR" still ends the program.
    menu->Label8_Click();
    EXPECT_EQ(ended, 1);
}

TEST_F(MainMenuTest, FillingTheMemorialOpensTheFrameOnceAndShowsTheChooser) {
    ProgramFolder folder;
    MsgBoxRecorder rec;
    F1_TelaPrincipal* menu = load();
    menu->Label3_Click();
    auto* frame = qobject_cast<MDIForm1*>(ui::Forms::loaded("MDIForm1"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Caption(), "Dossivar - [VTQ]");
    ASSERT_TRUE(gBanco && gBanco->isOpen());
    EXPECT_EQ(gTipoMemorial.toString(), "VTQ");
    ui::Form* chooser = ui::Forms::loaded("frmVTQ");
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->Visible());
    EXPECT_TRUE(menu->isVisible()); // the main menu stays open beside the frame

    // Again while the frame shows its windows: the same frame as it is, the same connection, and
    // nothing those windows use is reset.
    auto connection = gBanco;
    menu->Label3_Click();
    EXPECT_EQ(ui::Forms::loaded("MDIForm1"), frame);
    EXPECT_EQ(ui::Forms::loaded("frmVTQ"), chooser);
    EXPECT_EQ(gBanco, connection);
    EXPECT_EQ(gTipoMemorial.toString(), "VTQ");
}

TEST_F(MainMenuTest, FrameWithoutDatabaseOpensEmpty) {
    for (bool openedBefore : {false, true}) {
        SCOPED_TRACE(openedBefore ? "the frame was open before" : "first opening");
        ProgramFolder folder;
        MsgBoxRecorder rec;
        F1_TelaPrincipal* menu = load();
        if (openedBefore) {
            menu->Label3_Click();
            ASSERT_TRUE(ui::Forms::isLoaded("frmVTQ"));
            ui::Forms::unload("MDIForm1");
        }
        QFile::remove(folder.databasePath());
        rec.answer(ui::vbOK);
        menu->Label3_Click();
        EXPECT_TRUE(ui::Forms::isLoaded("MDIForm1"));
        EXPECT_FALSE(ui::Forms::isLoaded("frmVTQ"));
        EXPECT_FALSE(gBanco); // no connection left over from the earlier opening
        EXPECT_EQ(rec.prompts(), QStringList{menutest::mensagem(menutest::kBancosInuteis[0], folder.path())});
        ui::Forms::unloadAll();
        QApplication::processEvents();
        resetGlobals();
    }
}

// After the frame's failed open, every later attempt to reach the chooser ("&Arquivo", the main
// menu's entry again) reports the same database error; the chooser never shows, nothing breaks.
// Once a copy is back in the folder, the next attempt shows the chooser on it, in the same frame.
TEST_F(MainMenuTest, EveryLaterAttemptReportsTheMissingDatabaseAgain) {
    ProgramFolder folder;
    MsgBoxRecorder rec;
    F1_TelaPrincipal* menu = load();
    testsupport::processEvents();
    const QByteArray copia = menutest::conteudo(folder.databasePath());
    QFile::remove(folder.databasePath());
    rec.answer(ui::vbOK);
    menu->Label3_Click();
    ASSERT_EQ(rec.shown().size(), 1);
    const QString primeira = rec.lastPrompt();
    EXPECT_EQ(primeira, menutest::mensagem(menutest::kBancosInuteis[0], folder.path()));
    testsupport::processEvents();

    auto* frame = qobject_cast<MDIForm1*>(ui::Forms::loaded("MDIForm1"));
    ASSERT_TRUE(frame);
    for (const char* tentativa : {"Arquivo", "Preenchimento do Memorial", "Arquivo"}) {
        SCOPED_TRACE(tentativa);
        const int antes = rec.shown().size();
        rec.answer(ui::vbOK);
        if (QLatin1String(tentativa) == QLatin1String("Arquivo"))
            frame->zMenuArquivo_Click();
        else
            menu->Label3_Click();
        testsupport::processEvents();
        ASSERT_EQ(rec.shown().size(), antes + 1);
        EXPECT_EQ(rec.lastPrompt(), primeira);
        EXPECT_EQ(rec.shown().last().style, ui::vbExclamation);
        EXPECT_FALSE(ui::Forms::isLoaded("frmVTQ"));
        EXPECT_EQ(ui::Forms::loaded("MDIForm1"), frame);
    }

    {
        QFile f(folder.databasePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(copia), copia.size());
    }
    const int antes = rec.shown().size();
    menu->Label3_Click();
    testsupport::processEvents();
    EXPECT_EQ(rec.shown().size(), antes) << rec.lastPrompt().toStdString();
    EXPECT_TRUE(ui::Forms::isLoaded("frmVTQ") && ui::Forms::loaded("frmVTQ")->Visible());
    EXPECT_EQ(ui::Forms::loaded("MDIForm1"), frame);
    EXPECT_TRUE(gBanco && gBanco->isOpen());
}

TEST_F(MainMenuTest, ExitClosesTheFrameAndEndsTheProgram) {
    ProgramFolder folder;
    MsgBoxRecorder rec;
    F1_TelaPrincipal* menu = load();
    menu->Label3_Click();
    ASSERT_TRUE(ui::Forms::isLoaded("frmVTQ"));
    auto connection = menu->mBanco;
    menu->Label8_Click();
    EXPECT_FALSE(connection->isOpen());
    EXPECT_FALSE(ui::Forms::isLoaded("MDIForm1"));
    EXPECT_FALSE(ui::Forms::isLoaded("frmVTQ"));
    EXPECT_EQ(ended, 1);
}

TEST_F(MainMenuTest, ClosingTheMenuClosesTheFrame) {
    ProgramFolder folder;
    MsgBoxRecorder rec;
    F1_TelaPrincipal* menu = load();
    menu->Label3_Click();
    menu->close();
    EXPECT_FALSE(ui::Forms::isLoaded("MDIForm1"));
    EXPECT_FALSE(ui::Forms::isLoaded("F1_TelaPrincipal"));
    EXPECT_EQ(ended, 1);
}

// Closed, the main menu ends the program once no other window is open: a window loaded but hidden
// does not keep it running; one open (the import dialog) does, until it is closed.
TEST_F(MainMenuTest, ClosingTheMenuEndsTheProgramWhenNoOtherWindowIsOpen) {
    ProgramFolder folder;
    MsgBoxRecorder rec;
    F1_TelaPrincipal* menu = load();
    menu->Label3_Click();
    ui::Forms::get("frmSolctimp"); // loaded, never shown
    menu->lblImprt_Click();
    ui::Form* importacao = ui::Forms::loaded("frmImportacao");
    ASSERT_TRUE(importacao && importacao->isVisible());
    menu->close();
    QApplication::processEvents();
    EXPECT_FALSE(ui::Forms::isLoaded("MDIForm1"));
    EXPECT_EQ(ended, 0);
    importacao->close();
    QApplication::processEvents();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(ui::Forms::isLoaded("frmSolctimp"));
}

TEST_F(MainMenuTest, MenuEntriesAreDisabledAndEnabledTogether) {
    ProgramFolder folder;
    MsgBoxRecorder rec;
    F1_TelaPrincipal* menu = load();
    ASSERT_EQ(menu->menuLabels().size(), 9);
    menu->invoke("desativamenu", {});
    for (MenuLabel* l : menu->menuLabels()) EXPECT_FALSE(l->isEnabled()) << l->objectName().toStdString();
    menu->invoke("ativamenu", {});
    for (MenuLabel* l : menu->menuLabels()) EXPECT_TRUE(l->isEnabled()) << l->objectName().toStdString();
}

TEST_F(MainMenuTest, TheUnderlineFollowsTheMouse) {
    ProgramFolder folder;
    MsgBoxRecorder rec;
    F1_TelaPrincipal* menu = load();
    auto underlined = [menu] {
        QStringList r;
        for (MenuLabel* l : menu->menuLabels())
            if (l->font().underline()) r << l->text();
        return r;
    };
    menu->menuLabel_MouseMove(menu->lblOrintGerais);
    EXPECT_EQ(underlined(), QStringList{"Orientações Gerais"});
    menu->menuLabel_MouseMove(menu->Label3);
    EXPECT_EQ(underlined(), QStringList{"Preenchimento do Memorial"});
    menu->menuLabel_MouseMove(menu->lblOrintGerais);
    menu->Form_MouseMove(); // the background leaves "Orientações Gerais" alone
    EXPECT_EQ(underlined(), QStringList{"Orientações Gerais"});
    EXPECT_TRUE(menu->Image2->isHidden());
    menu->Picture1_MouseMove();
    EXPECT_TRUE(underlined().isEmpty());
    menu->menuLabel_MouseMove(menu->lblImpressao);
    menu->Picture1_MouseMove(); // Picture1 leaves "Impressão" alone; Picture7 clears it
    EXPECT_EQ(underlined(), QStringList{"Impressão"});
    menu->Picture7_MouseMove();
    EXPECT_TRUE(underlined().isEmpty());
    menu->menuLabel_MouseMove(menu->lblImprt);
    menu->Picture8_MouseMove();
    EXPECT_TRUE(underlined().isEmpty());
}

TEST_F(MainMenuTest, HelpAndWebLinkGoThroughTheDesktop) {
    ProgramFolder folder;
    MsgBoxRecorder rec;
    QString opened;
    auto previous = sys::setUrlOpener([&](const QUrl& u) { opened = u.toString(); return true; });
    F1_TelaPrincipal* menu = load();
    menu->Image2_Click();
    EXPECT_EQ(opened, QUrl(sys::agencyWebAddress()).toString());
    // A data-entry window pointed the help file at its topic; the manual entry points it back at
    // the manual itself and opens that.
    sys::setHelpFile(sys::AppPath() + "/Manual.chm::/00_solicitacao.HTM");
    rec.answer(ui::vbOK); // this folder has no manual
    menu->Label16_Click();
    EXPECT_EQ(sys::helpFile(), sys::AppPath() + "/Manual.chm");
    EXPECT_EQ(sys::lastHelpRequest(), sys::AppPath() + "/Manual.chm");
    EXPECT_EQ(rec.prompts(), QStringList{"O manual de preenchimento não foi encontrado."});
    sys::setUrlOpener(previous);
}

// F1 (from any control of a window), "A&juda (F1)" and "Manual de Preenchimento" open the
// manual's page; when the page is missing each request says so once.
TEST_F(MainMenuTest, HelpSaysWhenTheManualIsMissing) {
    ProgramFolder folder;
    MsgBoxRecorder rec;
    QList<QUrl> opened;
    auto previous = sys::setUrlOpener([&](const QUrl& u) { opened << u; return true; });
    ui::setHelpHandler([](const QString& topic) { Mostrar_Ajuda(topic); });
    F1_TelaPrincipal* menu = load();
    menu->Label3_Click();
    testsupport::processEvents();
    auto* chooser = qobject_cast<frmVTQ*>(ui::Forms::loaded("frmVTQ"));
    auto* frame = qobject_cast<MDIForm1*>(ui::Forms::loaded("MDIForm1"));
    ASSERT_TRUE(chooser && frame);
    // The chooser points the help file at its own topic.
    EXPECT_EQ(sys::helpFile(), sys::AppPath() + "/Manual.chm::/00_telainicial.HTM");
    const std::vector<std::function<void()>> requests = {
        [&] {
            QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            QApplication::sendEvent(chooser->fgrVTQ, &f1); // reaches the window from its list
        },
        [&] { frame->mnuAjuda_Click(); },
        [&] { menu->Label16_Click(); },
    };
    for (const auto& request : requests) {
        rec.clear();
        rec.answer(ui::vbOK);
        request();
        EXPECT_EQ(rec.prompts(), QStringList{"O manual de preenchimento não foi encontrado."});
        EXPECT_EQ(rec.shown().last().style, ui::vbExclamation);
    }
    EXPECT_TRUE(opened.isEmpty());

    QDir(folder.path()).mkdir("Manual");
    for (const char* page : {"Manual/00_telainicial.HTM", "Manual/index.htm"}) {
        QFile f(folder.path() + "/" + page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }
    rec.clear();
    for (const auto& request : requests)
        request();
    EXPECT_TRUE(rec.prompts().isEmpty());
    ASSERT_EQ(opened.size(), 3);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith("Manual/00_telainicial.HTM"));
    EXPECT_TRUE(opened[1].toLocalFile().endsWith("Manual/00_telainicial.HTM"));
    EXPECT_TRUE(opened[2].toLocalFile().endsWith("Manual/index.htm"));
    ui::setHelpHandler(nullptr);
    sys::setUrlOpener(previous);
}

// The manual's pages are there, but no program of this computer opens them: the desktop's opener
// refuses the page, or there is no desktop to ask at all (the platform these tests run on). F1 (from
// the chooser's list), "A&juda (F1)" and "Manual de Preenchimento" each say so once, naming the page.
TEST_F(MainMenuTest, HelpSaysWhenNoProgramOpensTheManualsPage) {
    ProgramFolder folder;
    MsgBoxRecorder rec;
    QDir(folder.path()).mkdir("Manual");
    for (const char* page : {"Manual/00_telainicial.HTM", "Manual/index.htm"}) {
        QFile f(folder.path() + "/" + page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    }
    const auto palavras = [&](const char* page) {
        return QStringLiteral(
                   "Não foi possível abrir o manual de preenchimento: nenhum programa deste computador "
                   "abre a página \"%1\".")
            .arg(QDir::toNativeSeparators(folder.path() + "/" + page));
    };
    ui::setHelpHandler([](const QString& topic) { Mostrar_Ajuda(topic); });
    F1_TelaPrincipal* menu = load();
    menu->Label3_Click();
    testsupport::processEvents();
    auto* chooser = qobject_cast<frmVTQ*>(ui::Forms::loaded("frmVTQ"));
    auto* frame = qobject_cast<MDIForm1*>(ui::Forms::loaded("MDIForm1"));
    ASSERT_TRUE(chooser && frame);
    const std::vector<std::pair<std::function<void()>, QString>> requests = {
        {[&] {
             QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
             QApplication::sendEvent(chooser->fgrVTQ, &f1);
         },
         palavras("Manual/00_telainicial.HTM")},
        {[&] { frame->mnuAjuda_Click(); }, palavras("Manual/00_telainicial.HTM")},
        {[&] { menu->Label16_Click(); }, palavras("Manual/index.htm")},
    };
    QList<QUrl> asked;
    const struct {
        const char* nome;
        sys::UrlOpener opener;
    } openers[] = {
        {"the desktop's opener refuses",
         [&](const QUrl& u) {
             asked << u;
             return false;
         }},
        {"no desktop to ask", nullptr},
    };
    for (const auto& o : openers) {
        SCOPED_TRACE(o.nome);
        auto previous = sys::setUrlOpener(o.opener);
        for (const auto& [request, words] : requests) {
            sys::setHelpFile(sys::AppPath() + "/Manual.chm::/00_telainicial.HTM"); // as the chooser points it
            rec.clear();
            rec.answer(ui::vbOK);
            request();
            EXPECT_EQ(rec.prompts().join(" | ").toStdString(), words.toStdString());
            if (!rec.shown().isEmpty()) {
                EXPECT_EQ(rec.shown().last().style, ui::vbExclamation);
                EXPECT_EQ(rec.shown().last().title, "VTQ");
            }
        }
        sys::setUrlOpener(previous);
    }
    EXPECT_EQ(asked.size(), 3);
    ui::setHelpHandler(nullptr);
}

// "A&juda (F1)" sends F1 to the active child, which opens its own topic; the main menu's F1
// opens the help file as last pointed.
TEST_F(MainMenuTest, HelpKeyGoesToTheActiveWindow) {
    ProgramFolder folder;
    MsgBoxRecorder rec;
    QStringList asked;
    ui::setHelpHandler([&](const QString& topic) { asked << topic; });
    F1_TelaPrincipal* menu = load();
    menu->Label3_Click();
    auto* frame = qobject_cast<MDIForm1*>(ui::Forms::loaded("MDIForm1"));
    ASSERT_TRUE(frame);
    frame->mnuAjuda_Click();
    ui::Forms::unload("frmVTQ");
    frame->mnuAjuda_Click(); // no child: the frame takes the key
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(menu, &f1);
    ui::setHelpHandler(nullptr);
    EXPECT_EQ(asked, QStringList({"Manual.chm::/00_telainicial.HTM", "", ""}));
}

// Moving over a picture runs the picture's rule only, not the window background's as well.
TEST_F(MainMenuTest, MovesOverThePicturesFollowTheirOwnRule) {
    ProgramFolder folder;
    MsgBoxRecorder rec;
    F1_TelaPrincipal* menu = load();
    auto moveOver = [](QWidget* w) {
        const QPointF at(2, 2);
        QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
    };
    menu->menuLabel_MouseMove(menu->lblImpressao);
    moveOver(menu->Picture1);
    EXPECT_TRUE(menu->lblImpressao->font().underline());
    moveOver(menu->Picture7);
    EXPECT_FALSE(menu->lblImpressao->font().underline());
    menu->menuLabel_MouseMove(menu->lblOrintGerais);
    moveOver(menu);
    EXPECT_TRUE(menu->lblOrintGerais->font().underline());
    moveOver(menu->Picture8);
    EXPECT_FALSE(menu->lblOrintGerais->font().underline());
}

TEST_F(MainMenuTest, FrameWindowStateIsCopiedOntoTheMainMenu) {
    ProgramFolder folder;
    MsgBoxRecorder rec;
    F1_TelaPrincipal* menu = load();
    menu->Label3_Click();
    ui::Form* frame = ui::Forms::loaded("MDIForm1");
    for (int state : {ui::vbMinimized, ui::vbMaximized, ui::vbNormal}) {
        frame->setWindowState(state);
        EXPECT_EQ(menu->WindowState(), state);
    }
}

TEST_F(MainMenuTest, ArquivoBringsTheChooserBesideTheOpenWindow) {
    ProgramFolder folder;
    MsgBoxRecorder rec;
    F1_TelaPrincipal* menu = load();
    menu->Label3_Click();
    ui::Forms::unload("frmVTQ");
    ui::Form* cadastro = ui::Forms::get("frmVTQCadast");
    cadastro->Show();
    auto* frame = qobject_cast<MDIForm1*>(ui::Forms::loaded("MDIForm1"));
    ASSERT_TRUE(frame);
    frame->zMenuArquivo_Click();
    ASSERT_TRUE(ui::Forms::isLoaded("frmVTQ"));
    EXPECT_EQ(ui::Forms::activeChild(), ui::Forms::loaded("frmVTQ"));
    EXPECT_EQ(ui::Forms::loaded("frmVTQCadast"), cadastro);
    EXPECT_TRUE(cadastro->Visible());
    // "&Sair" closes the frame with its windows; the main menu stays.
    frame->zMenuSair_Click();
    EXPECT_FALSE(ui::Forms::isLoaded("MDIForm1"));
    EXPECT_FALSE(ui::Forms::isLoaded("frmVTQCadast"));
    EXPECT_TRUE(ui::Forms::isLoaded("F1_TelaPrincipal"));
    EXPECT_EQ(ended, 0);
}

// ---------------------------------------------------------------- the print list

TEST_F(MainMenuTest, PrintListShowsEveryMemorialWithItsStatusAndHandsTheChosenOneToTheViewer) {
    ProgramFolder folder;
    MsgBoxRecorder rec;
    F1_TelaPrincipal* menu = load();
    testsupport::Memoriais m(menu->mBanco);
    m.memorial(7, 2, QStringLiteral("Beta Ltda"), 2);
    m.memorial(7, 1, QStringLiteral("Alfa S/A"), Value::null());
    m.memorial(3, 5, QStringLiteral("Gama"), 1);
    m.memorial(9, 1, QStringLiteral("Delta"), 7);
    int viewerShown = 0;
    ui::Forms::registerForm(QStringLiteral("frmImpVtq"), [&] {
        ++viewerShown;
        return new ui::Form(QStringLiteral("frmImpVtq"));
    });

    gLinhaMemorial = 3; // the chooser remembered its third row
    menu->lblImpressao_Click();
    ASSERT_TRUE(menu->Frame1->isVisible());
    EXPECT_EQ(menu->lblSelecioneVTQ->Caption(), "Selecione o VTQ a ser Impresso");
    for (MenuLabel* l : menu->menuLabels()) EXPECT_FALSE(l->isEnabled());
    ui::FlexGrid* g = menu->fgrVTQ;
    ASSERT_EQ(g->Rows(), 5);
    const QStringList esperado[] = {{"Código", "Razão Social", "Sequência", "Situação"},
                                    {"3", "Gama", "5", "A EXPORTAR"},
                                    {"7", "Alfa S/A", "1", "INCOMPLETO"},
                                    {"7", "Beta Ltda", "2", "EXPORTADO"},
                                    {"9", "Delta", "1", "7"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(g->TextMatrix(r, c), esperado[r][c]) << r << "," << c;
    EXPECT_EQ(g->Row(), 3);
    EXPECT_EQ(gLinhaMemorial, 0);

    // An incomplete memorial can be printed: OK hands its key over and hides the menu.
    g->setRow(2);
    menu->Command2_Click();
    EXPECT_EQ(viewerShown, 1);
    EXPECT_EQ(gNmuncpImp.toString(), "7");
    EXPECT_EQ(gNseqncImp.toString(), "1");
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(menu->Frame1->isHidden()); // the list stays open in the hidden menu
    EXPECT_TRUE(rec.shown().isEmpty());

    // "Tela inicial" closes the list and gives the menu back.
    menu->setEnabled(true);
    menu->Command4_Click();
    EXPECT_TRUE(menu->Frame1->isHidden());
    EXPECT_TRUE(menu->lblSelecioneVTQ->isHidden());
    for (MenuLabel* l : menu->menuLabels()) EXPECT_TRUE(l->isEnabled());
}

TEST_F(MainMenuTest, PrintListOnAnEmptyDatabaseSaysSoAndGivesTheMenuBack) {
    ProgramFolder folder;
    MsgBoxRecorder rec;
    F1_TelaPrincipal* menu = load();
    gLinhaMemorial = 0;
    rec.answer(ui::vbOK);
    menu->lblImpressao_Click();
    ASSERT_EQ(rec.prompts(), QStringList{"É necessário cadastrar o VTQ"});
    EXPECT_EQ(rec.shown().first().style, ui::vbExclamation);
    EXPECT_EQ(rec.shown().first().title, "VTQ");
    EXPECT_TRUE(menu->Frame1->isHidden());
    for (MenuLabel* l : menu->menuLabels()) EXPECT_TRUE(l->isEnabled());
}

TEST_F(MainMenuTest, PrintListIgnoresARememberedRowPastItsEnd) {
    ProgramFolder folder;
    MsgBoxRecorder rec;
    F1_TelaPrincipal* menu = load();
    testsupport::Memoriais(menu->mBanco).memorial(7, 1, QStringLiteral("Alfa"), 1);
    gLinhaMemorial = 5;
    menu->lblImpressao_Click();
    EXPECT_EQ(menu->fgrVTQ->Rows(), 2);
    EXPECT_EQ(gLinhaMemorial, 0);
    EXPECT_TRUE(rec.shown().isEmpty());
}

// ---------------------------------------------------------------- a database that cannot be used

namespace {

using menutest::BancoInutil;
using menutest::conteudo;
using menutest::kBancosInuteis;

void clicar(QWidget* w) {
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

} // namespace

// Every entry works on a database that cannot be used. The entries that read memorials or offices
// show the start's message again, naming the file and its folder, and open nothing: no list, no
// panel, no window to type into (the import above all, which would replace every memorial). The
// others do what they always do; nothing is ever written to the file.
TEST_F(MainMenuTest, EveryEntryHoldsUpOnADatabaseThatCannotBeUsed) {
    for (const BancoInutil& caso : kBancosInuteis) {
        SCOPED_TRACE(caso.nome);
        ProgramFolder folder;
        caso.preparar(folder.databasePath());
        const QByteArray antes = conteudo(folder.databasePath());
        const QString aviso = menutest::mensagem(caso, folder.path());
        MsgBoxRecorder rec;
        rec.answer(ui::vbOK);
        F1_TelaPrincipal* menu = load();
        testsupport::processEvents();
        EXPECT_EQ(rec.prompts(), QStringList{aviso});
        EXPECT_EQ(rec.shown().first().style, ui::vbExclamation);
        EXPECT_EQ(rec.shown().first().title, "VTQ");
        EXPECT_FALSE(menu->mBanco);
        QStringList todas = rec.prompts();

        struct Entrada {
            MenuLabel* label;
            bool leBanco;
            QStringList avisos; // what an entry that does not read the database shows
            std::function<void()> voltar;
        };
        const Entrada entradas[] = {
            {menu->lblOrintGerais, false, {}, [menu] { menu->cmdOrintGerais_Click(); }},
            {menu->Label3, true, {}, {}},
            {menu->Label16, false, {QStringLiteral("O manual de preenchimento não foi encontrado.")}, {}},
            {menu->Label11, true, {}, {}},
            {menu->Label12, true, {}, {}},
            {menu->lblImpressao, true, {}, {}},
            {menu->Label13, true, {}, {}},
            {menu->lblImprt, true, {}, {}},
        };
        for (const Entrada& e : entradas) {
            SCOPED_TRACE(e.label->text().toStdString());
            rec.clear();
            for (int i = 0; i < 3; ++i)
                rec.answer(ui::vbOK);
            clicar(e.label);
            testsupport::processEvents();
            todas << rec.prompts();
            if (e.leBanco) {
                EXPECT_EQ(rec.prompts(), QStringList{aviso});
                EXPECT_EQ(ui::Forms::loadedNames(), QStringList{"F1_TelaPrincipal"});
                for (QWidget* painel : {static_cast<QWidget*>(menu->Frame1), static_cast<QWidget*>(menu->Picture6),
                                        static_cast<QWidget*>(menu->PnAviso[0]),
                                        static_cast<QWidget*>(menu->PnAviso[1])})
                    EXPECT_TRUE(painel->isHidden()) << painel->objectName().toStdString();
            } else {
                EXPECT_EQ(rec.prompts(), e.avisos);
            }
            if (e.voltar) e.voltar();
            testsupport::processEvents();
            EXPECT_TRUE(menu->isEnabled());
            for (MenuLabel* l : menu->menuLabels())
                EXPECT_TRUE(l->isEnabled()) << l->text().toStdString();
        }
        // Neither the engine's words nor another task's: no memorial to create, no corrupt
        // transfer file.
        for (const QString& p : todas)
            for (const char* alheio : {"no such table", "malformed", "not a database", "readonly", "Couldn't find",
                                       "É necessário cadastrar o VTQ", "corrompidos"})
                EXPECT_FALSE(p.contains(QLatin1String(alheio), Qt::CaseInsensitive)) << p.toStdString();
        clicar(menu->Label8);
        EXPECT_EQ(ended, 1);
        ui::Forms::unloadAll();
        QApplication::processEvents();
        ended = 0;
        resetGlobals();
        EXPECT_EQ(conteudo(folder.databasePath()), antes);
    }
}

// A file found damaged, or not the program's database, is never written: any other connection to
// it reads it only, and the data-entry frame names it as the start did.
TEST_F(MainMenuTest, ADamagedOrForeignDatabaseIsOnlyReadByEveryConnection) {
    for (const BancoInutil& caso : kBancosInuteis) {
        if (caso.ausente) continue;
        SCOPED_TRACE(caso.nome);
        ProgramFolder folder;
        caso.preparar(folder.databasePath());
        const QByteArray antes = conteudo(folder.databasePath());
        MsgBoxRecorder rec;
        rec.answer(ui::vbOK);
        load();
        ASSERT_EQ(rec.shown().size(), 1);
        std::shared_ptr<dao::Database> outra;
        try {
            outra = dao::Database::Open(folder.databasePath());
        } catch (const dao::DaoError&) {
            // Its header is damaged: it does not open at all.
        }
        if (outra) {
            EXPECT_FALSE(outra->Updatable());
            EXPECT_THROW(outra->Execute(QStringLiteral("CREATE TABLE T (A INT32)")), dao::DaoError);
            // Asked to write through it, the program names why it cannot.
            rec.answer(ui::vbOK);
            EXPECT_FALSE(Banco_Gravavel(*outra, QStringLiteral("Nenhum memorial pode ser incluído")));
            EXPECT_EQ(rec.lastPrompt(),
                      QStringLiteral("Nenhum memorial pode ser incluído: o banco de dados %1 não pode ser gravado "
                                     "(está danificado ou não é o banco de dados deste programa).")
                          .arg(QDir::toNativeSeparators(folder.databasePath())));
            outra->Close();
        }
        // The data-entry frame names it as the start did and shows no chooser.
        rec.clear();
        rec.answer(ui::vbOK);
        ui::Forms::get(QStringLiteral("MDIForm1"))->Show();
        testsupport::processEvents();
        EXPECT_EQ(rec.prompts(), QStringList{menutest::mensagem(caso, folder.path())});
        EXPECT_FALSE(gBanco);
        EXPECT_FALSE(ui::Forms::isLoaded("frmVTQ"));
        ui::Forms::unloadAll();
        QApplication::processEvents();
        resetGlobals();
        EXPECT_EQ(conteudo(folder.databasePath()), antes);
    }
}
