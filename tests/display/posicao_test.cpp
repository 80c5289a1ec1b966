// Where the windows open on the screen: a dialog inside the screen's usable area, centred on the
// window that opened it, and the main menu where it was after the print viewer closes.
#include "tests/display/tela.h"
#include "tests/support/menu_fixture.h"
#include "platform/flexgrid.h"
#include "printout/frmImpVtq.h"
#include "transfer/frmImportacao.h"
#include "transfer/frmImportacaoDir.h"

#include <QScreen>
#include <optional>
#include <QTimer>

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
            auto* dir = qobject_cast<frmImportacaoDir*>(ui::Forms::loaded(QStringLiteral("frmImportacaoDir")));
            if (!dir) return;
            QTest::qWaitForWindowExposed(dir);
            escolha = dir->frameGeometry();
            tela::clicar(dir->cmdfechar);
        });
        tela::clicar(dialogo->cmdProcr);
        return escolha;
    }
};

// The import's folder chooser, opened by "Procurar" of the import dialog, is centred on the
// dialog.
TEST_F(PosicaoNaTela, TheFolderChooserOpensCentredOnTheImportDialog) {
    frmImportacao* dialogo = abrirImportacao();
    ASSERT_NE(dialogo, nullptr);
    const QRect escolha = escolhaDePasta(dialogo);
    ASSERT_FALSE(escolha.isNull()) << "the folder chooser did not open";
    EXPECT_TRUE(area(dialogo).contains(escolha)) << ::testing::PrintToString(escolha);
    EXPECT_LE((escolha.center() - dialogo->frameGeometry().center()).manhattanLength(), 2);
}

// With the import dialog moved to the bottom corner of the screen, the chooser centred on it
// would reach past the screen's edges: it opens inside them.
TEST_F(PosicaoNaTela, TheFolderChooserStaysInsideTheScreenWhenTheDialogIsInItsCorner) {
    const QRect tela = area(menu);
    frmImportacao* dialogo = abrirImportacao(tela.bottomRight() - QPoint(500, 180));
    ASSERT_NE(dialogo, nullptr);
    const QRect escolha = escolhaDePasta(dialogo);
    ASSERT_FALSE(escolha.isNull()) << "the folder chooser did not open";
    EXPECT_TRUE(tela.contains(escolha)) << ::testing::PrintToString(escolha) << " on a screen of "
                                        << ::testing::PrintToString(tela);
}

// The main menu, hidden while the print viewer shows, comes back where it was when "Fechar"
// closes the viewer.
TEST_F(PosicaoNaTela, TheMainMenuKeepsItsPlaceWhenThePrintViewerCloses) {
    db->memorial(7, 1, QStringLiteral("Alfa S/A"), 7);
    // What the pages say of the memorial does not matter here: every notice is acknowledged.
    for (int i = 0; i < 20; ++i)
        rec.answer(ui::vbOK);
    const QRect antes = menu->geometry();
    tela::clicar(menu->lblImpressao);
    ASSERT_TRUE(menu->fgrVTQ->isVisible());
    menu->fgrVTQ->setRow(1);
    tela::clicar(menu->Command2);
    auto* visor = qobject_cast<frmImpVtq*>(ui::Forms::loaded(QStringLiteral("frmImpVtq")));
    ASSERT_NE(visor, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visor->isVisible() && visor->cmdfechr->isEnabled() && visor->isEnabled(); }, 20000));
    EXPECT_FALSE(menu->isVisible());

    ASSERT_NO_FATAL_FAILURE(tela::ativar(visor));
    tela::clicar(visor->cmdfechr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    QTest::qWaitForWindowExposed(menu);
    // Where its contents are: the window manager may be slow to tell its frame again.
    QTest::qWaitFor([&] { return menu->geometry() == antes; }, 2000);
    EXPECT_EQ(menu->geometry(), antes);
    EXPECT_TRUE(area(menu).contains(menu->frameGeometry()));
}

} // namespace
} // namespace posicaotest
