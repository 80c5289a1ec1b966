// Where the windows open on the screen: a dialog inside the screen's usable area, centred on the
// window that opened it, the main menu where it was after the print viewer closes, and the file
// dialog of a print above every window of the program.
#include "platform/flexgrid.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "printout/frmImpVtq.h"
#include "tests/display/tela.h"
#include "tests/support/menu_fixture.h"
#include "transfer/frmImportacao.h"
#include "transfer/frmImportacaoDir.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <optional>

inline void PrintTo(const QRect& r, std::ostream* os) {
    *os << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
}

namespace posicaotest {
namespace {

class PosicaoNaTela : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MenuFixture::SetUp());
        menu->Show();
        ASSERT_NO_FATAL_FAILURE(tela::ativar(menu));
    }
    static QRect area(const QWidget* w) {
        const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        return s->availableGeometry();
    }

    // "Impressão", the list's first memorial, OK: the print viewer once its pages are built (null,
    // the test failed, when it does not come).
    frmImpVtq* imprimir() {
        tela::clicar(menu->lblImpressao);
        EXPECT_TRUE(menu->fgrVTQ->isVisible());
        menu->fgrVTQ->setRow(1);
        tela::clicar(menu->Command2);
        auto* visor = qobject_cast<frmImpVtq*>(ui::Forms::loaded(QStringLiteral("frmImpVtq")));
        EXPECT_NE(visor, nullptr);
        if (!visor) return nullptr;
        const bool pronto = QTest::qWaitFor(
            [&] { return visor->isVisible() && visor->cmdfechr->isEnabled() && visor->isEnabled(); },
            tela::prazo(20000));
        EXPECT_TRUE(pronto) << "the print viewer never became usable";
        return pronto ? visor : nullptr;
    }

    // The import dialog opened from the menu, moved to `onde` when given.
    frmImportacao* abrirImportacao(std::optional<QPoint> onde = std::nullopt) {
        tela::clicar(menu->lblImprt);
        auto* dialogo = qobject_cast<frmImportacao*>(ui::Forms::loaded(QStringLiteral("frmImportacao")));
        EXPECT_NE(dialogo, nullptr);
        if (!dialogo) return nullptr;
        EXPECT_TRUE(dialogo->isVisible());
        if (onde) dialogo->move(*onde);
        tela::ativar(dialogo);
        return dialogo;
    }
    // The frame of the folder chooser that "Procurar" opens, closed again with "Fechar".
    static QRect escolhaDePasta(frmImportacao* dialogo) {
        QRect escolha;
        QTimer::singleShot(0, [&] {
            auto* dir =
                qobject_cast<frmImportacaoDir*>(ui::Forms::loaded(QStringLiteral("frmImportacaoDir")));
            if (!dir) return;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dir, tela::prazo(5000)));
            escolha = tela::moldura(dir);
            tela::clicar(dir->cmdfechar);
        });
        tela::clicar(dialogo->cmdProcr);
        return escolha;
    }
};

// "Importação do Memorial" opens the import dialog centred on the main menu, though the menu
// places it at a point of the screen first.
TEST_F(PosicaoNaTela, TheImportDialogOpensCentredOnTheMainMenu) {
    frmImportacao* dialogo = abrirImportacao();
    ASSERT_NE(dialogo, nullptr);
    const QRect janela = tela::moldura(dialogo);
    EXPECT_LE((janela.center() - tela::moldura(menu).center()).manhattanLength(), 2)
        << ::testing::PrintToString(janela) << " over the menu at "
        << ::testing::PrintToString(tela::moldura(menu));
    EXPECT_TRUE(area(menu).contains(janela));
}

// The import's folder chooser, opened by "Procurar" of the import dialog, is centred on the
// dialog.
TEST_F(PosicaoNaTela, TheFolderChooserOpensCentredOnTheImportDialog) {
    frmImportacao* dialogo = abrirImportacao();
    ASSERT_NE(dialogo, nullptr);
    const QRect escolha = escolhaDePasta(dialogo);
    ASSERT_FALSE(escolha.isNull()) << "the folder chooser did not open";
    EXPECT_TRUE(area(dialogo).contains(escolha)) << ::testing::PrintToString(escolha);
    EXPECT_LE((escolha.center() - tela::moldura(dialogo).center()).manhattanLength(), 2);
}

// With the import dialog moved to the bottom corner of the screen, the chooser centred on it
// would reach past the screen's edges: it opens inside them.
TEST_F(PosicaoNaTela, TheFolderChooserStaysInsideTheScreenWhenTheDialogIsInItsCorner) {
    const QRect tela = area(menu);
    frmImportacao* dialogo = abrirImportacao(tela.bottomRight() - QPoint(500, 180));
    ASSERT_NE(dialogo, nullptr);
    const QRect escolha = escolhaDePasta(dialogo);
    ASSERT_FALSE(escolha.isNull()) << "the folder chooser did not open";
    EXPECT_TRUE(tela.contains(escolha))
        << ::testing::PrintToString(escolha) << " on a screen of " << ::testing::PrintToString(tela);
}

// The main menu, hidden while the print viewer shows, comes back where it was when "Fechar"
// closes the viewer.
TEST_F(PosicaoNaTela, TheMainMenuKeepsItsPlaceWhenThePrintViewerCloses) {
    db->memorial(7, 1, QStringLiteral("Alfa S/A"), 7);
    // What the pages say of the memorial does not matter here: every notice is acknowledged.
    for (int i = 0; i < 20; ++i)
        rec.answer(ui::vbOK);
    const QRect antes = menu->geometry();
    frmImpVtq* visor = imprimir();
    ASSERT_NE(visor, nullptr);
    EXPECT_FALSE(menu->isVisible());

    ASSERT_NO_FATAL_FAILURE(tela::ativar(visor));
    tela::clicar(visor->cmdfechr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, tela::prazo(5000)));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(menu, tela::prazo(5000)));
    // Where its contents are: the window manager may be slow to tell its frame again.
    (void)QTest::qWaitFor([&] { return menu->geometry() == antes; }, tela::prazo(5000));
    EXPECT_EQ(menu->geometry(), antes);
    // Placed as the window manager has it; then the frame judged.
    EXPECT_TRUE(tela::esperarPosta(menu));
    EXPECT_TRUE(area(menu).contains(tela::moldura(menu))) << ::testing::PrintToString(tela::moldura(menu));
}

// A page printed without a printer: the print starts (the print manager's progress window shows,
// kept above the program's windows) and asks for the PDF's name. The file dialog is above every
// window of the program: at its middle, at the middle of its file list and wherever another
// window of the program lies under it, the window on the screen is the dialog.
TEST_F(PosicaoNaTela, ThePdfFileDialogOfAPrintWithoutPrinterIsAboveEveryWindowOfTheProgram) {
    if (sys::hasDefaultPrinter()) GTEST_SKIP() << "a printer is installed";
    sys::setPdfOutput(QString());
    const sys::PdfFileAsker anterior = sys::setPdfFileAsker({}); // the program's own dialog
    db->memorial(7, 1, QStringLiteral("Alfa S/A"), 7);
    // The print's templates where the program is installed (the test's program folder).
    const QDir modelos(testsupport::sourceDir() + QStringLiteral("/printout/templates"));
    for (const QString& n : modelos.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(modelos.filePath(n), QDir(folder.path()).filePath(n))) << n.toStdString();
    for (int i = 0; i < 20; ++i)
        rec.answer(ui::vbOK);
    frmImpVtq* visor = imprimir();
    ASSERT_NE(visor, nullptr);
    ASSERT_NO_FATAL_FAILURE(tela::ativar(visor));
    rec.clear();
    rec.answer(ui::vbYes); // "Deseja Imprimir ?"

    struct Ponto {
        std::string onde;
        QPoint p;
    };
    QList<Ponto> pontos;
    QStringList achados;  // the window found at each point
    QStringList programa; // the other windows of the program shown meanwhile
    bool perguntou = false;
    QTimer espera;
    espera.setInterval(20);
    QObject::connect(&espera, &QTimer::timeout, [&] {
        QFileDialog* dialogo = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialogo = d;
        if (!dialogo) return;
        espera.stop();
        perguntou = true;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialogo, tela::prazo(5000)));
        tela::ativar(dialogo); // the window manager done placing and stacking it
        const QRect caixa = tela::moldura(dialogo);
        pontos << Ponto{"the dialog's middle", caixa.center()};
        for (const QAbstractItemView* v : dialogo->findChildren<QAbstractItemView*>())
            if (v->isVisible() && v->viewport()->width() > 100)
                pontos << Ponto{"its file list", v->viewport()->mapToGlobal(v->viewport()->rect().center())};
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w == dialogo || !w->isVisible() || w->windowType() == Qt::ToolTip) continue;
            programa << w->objectName();
            const QRect comum = tela::moldura(w) & caixa;
            if (!comum.isEmpty()) pontos << Ponto{"over " + w->objectName().toStdString(), comum.center()};
        }
        for (const Ponto& p : pontos) {
            const QWidget* topo = QApplication::topLevelAt(p.p);
            achados << (topo ? topo->objectName() + QLatin1Char(' ') + topo->metaObject()->className()
                             : "nothing");
            EXPECT_EQ(topo, dialogo) << p.onde << " shows " << achados.last().toStdString();
        }
        dialogo->reject();
    });
    espera.start();
    tela::clicar(visor->Command1); // "Imprimir Somente esta página"
    ASSERT_TRUE(QTest::qWaitFor([&] { return perguntou; }, tela::prazo(20000)))
        << "the print asked for no PDF file";
    sys::setPdfFileAsker(anterior);
    // The progress window was there, under the dialog.
    EXPECT_TRUE(programa.contains(QStringLiteral("frmImpVtqGere"))) << ::testing::PrintToString(programa);
    EXPECT_TRUE(std::any_of(pontos.cbegin(), pontos.cend(),
                            [](const Ponto& p) { return p.onde == "over frmImpVtqGere"; }));
    EXPECT_EQ(rec.prompts(), QStringList{QStringLiteral("Deseja Imprimir ?")});
}

// A message box asked by the main menu while the print manager's progress window shows (kept
// above the program's windows): the box is above that window too.
TEST_F(PosicaoNaTela, AMessageBoxIsAboveThePrintManagersProgressWindow) {
    ui::Form* gerenciador = ui::Forms::get(QStringLiteral("frmImpVtqGere"));
    gerenciador->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gerenciador, tela::prazo(5000)));
    ASSERT_NO_FATAL_FAILURE(tela::ativar(gerenciador)); // where the window manager put it
    ASSERT_NO_FATAL_FAILURE(tela::ativar(menu));        // the menu asks
    QString achado = QStringLiteral("no box");
    std::string onde; // the box's frame, and the progress window's
    bool viu = false;
    QTimer espera;
    espera.setInterval(20);
    QObject::connect(&espera, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* caixa = qobject_cast<QMessageBox*>(w);
            if (!caixa || !caixa->isVisible()) continue;
            espera.stop();
            tela::ativar(caixa);
            const QRect naTela = tela::moldura(caixa), doGerenciador = tela::moldura(gerenciador);
            const QRect comum = naTela & doGerenciador;
            viu = !comum.isEmpty();
            onde = ::testing::PrintToString(naTela) + " and the progress window at " +
                   ::testing::PrintToString(doGerenciador);
            const QWidget* topo = QApplication::topLevelAt(viu ? comum.center() : naTela.center());
            achado =
                topo ? topo->objectName() + QLatin1Char(' ') + topo->metaObject()->className() : "nothing";
            EXPECT_EQ(topo, caixa) << "the box shows " << achado.toStdString();
            caixa->done(QMessageBox::Ok);
            return;
        }
    });
    espera.start();
    ui::MsgBoxHandler* gravador = ui::setMsgBoxHandler(nullptr); // the real box
    ui::MsgBox(QStringLiteral("Uma pergunta do menu, de texto longo o bastante para cobrir o gerenciador"));
    ui::setMsgBoxHandler(gravador);
    EXPECT_TRUE(viu) << "the box lay over the progress window nowhere (" << achado.toStdString() << " at "
                     << onde << ")";
}

} // namespace
} // namespace posicaotest
