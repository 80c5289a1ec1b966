// The main menu beside the data-entry frame, used as a user uses both at once, with clicks of the
// X server's pointer under the window manager: "SAIR" while a print is still being made waits for
// it; a memorial chosen in a menu window and then deleted in the frame is told, and that window
// comes back usable; "Preenchimento do Memorial" clicked again brings the frame to the front as it
// is; the import dialog stays above the menu.
#include "core/globals.h"
#include "menu/F1_TelaPrincipal.h"
#include "platform/controls.h"
#include "platform/filelists.h"
#include "platform/flexgrid.h"
#include "platform/printer.h"
#include "printout/frmImpVtq.h"
#include "printout/frmImpVtqGere.h"
#include "tests/display/moldura.h"
#include "tests/display/tela.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/percurso.h"

#include <QDir>
#include <QMdiArea>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace telainicialtest {
namespace {

constexpr int kN = 350, kS = 15;
const QString kAusente = QStringLiteral("O memorial não foi encontrado: ele pode ter sido excluído.");

// A program run on the test's display (no shell); its output, trimmed.
QString rodar(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    const bool terminou = p.waitForFinished(tela::prazo(30000));
    if (!terminou) p.kill(), p.waitForFinished();
    EXPECT_TRUE(terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        << programa.toStdString() << " " << args.join(' ').toStdString() << ": "
        << p.readAllStandardError().toStdString();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QString xdotool(const QStringList& args) {
    return rodar(QStringLiteral("xdotool"), args);
}

// The window manager gives `janela` the focus and raises it, as a click on its title bar does; the
// program has seen it become the active window.
void trazer(QWidget* janela) {
    EXPECT_TRUE(tela::trazer(janela));
    tela::eventos();
}

// A click of the server's pointer at a point of the screen.
void clicarEm(QPoint p) {
    // The pointer is where it was sent before the button goes down.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()), QString::number(p.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    tela::eventos();
}

// A click of the server's pointer in the middle of a control, its window brought to the front first.
void clicar(QWidget* w) {
    trazer(w);
    clicarEm(w->mapToGlobal(w->rect().center()));
}

// A click on row `linha` of a grid.
void clicarLinha(ui::FlexGrid* g, int linha) {
    trazer(g);
    const QRect r = g->visualRect(g->model()->index(linha, 1));
    clicarEm(g->viewport()->mapToGlobal(r.center()));
}

::testing::AssertionResult esperar(const std::function<bool()>& condicao, const char* oque,
                                   int ms = tela::prazo(15000)) {
    if (QTest::qWaitFor(condicao, ms)) {
        tela::eventos();
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "never: " << oque;
}

// Counts the presses of the pointer that reach a native window.
class Toques : public QObject {
  public:
    explicit Toques(QWindow* janela) : janela_(janela) { qApp->installEventFilter(this); }
    ~Toques() override { qApp->removeEventFilter(this); }
    int n = 0;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == janela_ && e->type() == QEvent::MouseButtonPress) ++n;
        return false;
    }

  private:
    QWindow* janela_;
};

// The main menu on the screen, over a database with one memorial in every section.
class MenuNaTela : public testsupport::MenuFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MenuFixture::SetUp());
        db->emTodasAsSecoes(kN, kS, QStringLiteral("Metalúrgica Exemplo Ltda"));
        F1_TelaPrincipal::endProgram() = [this] { ++terminado; };
        menu->Show();
        ASSERT_NO_FATAL_FAILURE(tela::ativar(menu));
    }
    void TearDown() override {
        F1_TelaPrincipal::endProgram() = [] {};
        sys::setPdfOutput(QString());
        MenuFixture::TearDown();
    }

    // The frame opened from the menu, the chooser in it.
    ui::Form* abrirMoldura() {
        clicar(menu->Label3);
        EXPECT_TRUE(esperar([] {
            ui::Form* f = ui::Forms::activeChild();
            return f && f->formName() == QLatin1String("frmVTQ") && f->Visible() && !ui::Forms::activationPending();
        }, "the chooser in the frame"));
        ui::Form* moldura = ui::Forms::loaded(QStringLiteral("MDIForm1"));
        if (moldura) {
            EXPECT_NO_FATAL_FAILURE(tela::ativar(moldura));
        }
        return moldura;
    }

    // The memorial deleted with the chooser's "Excluir", confirmed.
    void excluirNoSeletor(tela::CaixasNaTela& caixas) {
        ui::Form* seletor = ui::Forms::loaded(QStringLiteral("frmVTQ"));
        ASSERT_NE(seletor, nullptr);
        const int antes = caixas.textos.size();
        clicar(seletor->control<QWidget>(QStringLiteral("cmdExcluir")));
        ASSERT_TRUE(esperar([&] { return caixas.textos.size() >= antes + 2; }, "the deletion's boxes"));
        EXPECT_EQ(caixas.textos.mid(antes), (QStringList{QStringLiteral("Confirma a Exclusão ?"),
                                                         QStringLiteral("Excluído com Sucesso")}));
        ASSERT_EQ(db->campo("SELECT count(*) FROM EMPRS", {}).toLongLong(), 0);
    }

    int terminado = 0;
};

// ---------------------------------------------------------------- "SAIR" during a print

// The print window closed by the window manager while the print manager still makes the pages of
// a PDF, then "Tela inicial" and "SAIR": the program ends once the PDF is whole, and no provisional
// file is left beside it.
TEST_F(MenuNaTela, SairDuringAPrintToAPdfEndsTheProgramOnceThePdfIsWhole) {
    tela::CaixasNaTela caixas;
    QTemporaryDir saida;
    const QString pdf = QDir(saida.path()).filePath(QStringLiteral("memorial.pdf"));
    sys::setPdfOutput(pdf);
    // The print's templates in the program's folder, as the program ships them.
    const QDir modelos(testsupport::sourceDir() + QStringLiteral("/printout/templates"));
    for (const QString& n : modelos.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(modelos.filePath(n), QDir(folder.path()).filePath(n))) << n.toStdString();
    // What the folder holds when the program ends.
    QStringList aoTerminar;
    bool gerenciadorAoTerminar = true;
    F1_TelaPrincipal::endProgram() = [&] {
        ++terminado;
        aoTerminar = QDir(saida.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        gerenciadorAoTerminar = ui::Forms::isLoaded(QStringLiteral("frmImpVtqGere"));
    };

    clicar(menu->lblImpressao);
    ASSERT_TRUE(esperar([&] { return menu->Frame1->isVisible(); }, "the print list"));
    clicarLinha(menu->fgrVTQ, 1);
    clicar(menu->Command2);
    frmImpVtq* impressao = nullptr;
    ASSERT_TRUE(esperar(
        [&] {
            impressao = qobject_cast<frmImpVtq*>(ui::Forms::loaded(QStringLiteral("frmImpVtq")));
            return impressao && !impressao->Construindo() && impressao->isEnabled() && impressao->isVisible();
        },
        "the print window with its pages", tela::prazo(60000)));
    ASSERT_NO_FATAL_FAILURE(tela::ativar(impressao));
    // Copies enough for the print to last while the user goes on (a sanitized build prints
    // several times slower).
#ifdef __SANITIZE_ADDRESS__
    impressao->txtnvia->setText(QStringLiteral("2"));
#else
    impressao->txtnvia->setText(QStringLiteral("9"));
#endif
    // "O" opens the print options (typed on the server's keyboard), and "Imprimir" is clicked.
    {
        tela::TecladoDoServidor teclado;
        tela::tecla(impressao, Qt::Key_O);
    }
    ASSERT_TRUE(esperar([&] { return impressao->Command3->isVisible(); }, "the print options"));
    tela::clicar(impressao->Command3);
    frmImpVtqGere* gerenciador = nullptr;
    ASSERT_TRUE(esperar([&] {
        gerenciador = qobject_cast<frmImpVtqGere*>(ui::Forms::loaded(QStringLiteral("frmImpVtqGere")));
        return gerenciador && gerenciador->isVisible();
    }, "the print manager"));
    // The print manager, shown and activated by the program, is given the focus when the window
    // manager comes to it (on a busy machine, late): on the screen with the focus before the test
    // goes on, so that the focus moves no more under the test's keys.
    ASSERT_TRUE(tela::esperarTrazida(gerenciador));
    // Printed twice: the pages asked for the second time go into the same job, after the first.
    // The manager, raised and activated again, still has the focus.
    tela::clicar(impressao->Command3);
    const int paginas = gerenciador->fila->ListCount();
    ASSERT_TRUE(tela::esperarTrazida(gerenciador));

    // Alt+F4 on the print window, brought up as a user clicks it: the main menu comes back with
    // its list.
    const QPointer<frmImpVtq> janela(impressao);
    ASSERT_TRUE(tela::teclarNoServidor(impressao, QStringLiteral("alt+F4")));
    ASSERT_TRUE(esperar([&] { return !janela || !ui::Forms::isLoaded(QStringLiteral("frmImpVtq")); },
                        "the print window closed"));
    ASSERT_TRUE(esperar([&] { return menu->isVisible() && menu->Command4->isVisible(); }, "the menu's list"));
    ASSERT_NO_FATAL_FAILURE(tela::ativar(menu));
    // "Tela inicial", clicked through the window (the print manager, kept above every window,
    // may stand over it).
    tela::clicar(menu->Command4);
    ASSERT_TRUE(esperar([&] { return menu->Label8->isEnabled(); }, "the menu given back"));
    ASSERT_TRUE(ui::Forms::isLoaded(QStringLiteral("frmImpVtqGere"))) << "the print of " << paginas << " pages ended before SAIR";
    // "SAIR", clicked through the window.
    tela::clicar(menu->Label8);

    ASSERT_TRUE(esperar([&] { return terminado > 0; }, "the program's end", tela::prazo(240000))) << [] {
        QStringList abertas;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) abertas << w->objectName() + QLatin1Char(':') + w->windowTitle();
        return abertas.join(QStringLiteral(", ")).toStdString();
    }();
    EXPECT_EQ(terminado, 1);
    EXPECT_FALSE(gerenciadorAoTerminar) << "the program ended while the print manager was printing";
    EXPECT_EQ(aoTerminar, QStringList{QStringLiteral("memorial.pdf")});
    const QString info = rodar(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(paginas))))
        << "the PDF is not whole (" << paginas << " pages): " << info.toStdString();
    EXPECT_EQ(caixas.textos, QStringList());
}

// ---------------------------------------------------------------- a memorial deleted under a window

// A main-menu window holding a memorial: opened by `entrada`, the memorial chosen in its list (and
// OK pressed when `okAntes`); the memorial is then deleted in the frame, and `botao` pressed.
struct Retida {
    const char* nome;
    MenuLabel* F1_TelaPrincipal::*entrada;
    bool okAntes;
    ui::CommandButton* F1_TelaPrincipal::*botao;
};
void PrintTo(const Retida& r, std::ostream* os) {
    *os << r.nome;
}

class MemorialExcluido : public MenuNaTela, public ::testing::WithParamInterface<Retida> {};

TEST_P(MemorialExcluido, IsToldInPortugueseNothingIsWrittenAndTheMenuComesBack) {
    const Retida& c = GetParam();
    // Complete, so that it can be exported.
    db->exec("UPDATE EMPRS SET CSITCA=1 WHERE NMUNCP=? AND NSEQNC=?", {kN, kS});
    QTemporaryDir exportacao;
    tela::CaixasNaTela caixas({Qt::Key_N, Qt::Key_S});
    ASSERT_NE(abrirMoldura(), nullptr);
    caixas.textos.clear(); // the chooser's offer to export, answered No

    clicar(menu->*c.entrada);
    ASSERT_TRUE(esperar([&] { return menu->Frame1->isVisible(); }, "the menu's list"));
    clicarLinha(menu->fgrVTQ, 1);
    if (c.okAntes) {
        clicar(menu->Command2);
        ASSERT_TRUE(esperar([&] { return menu->Picture6->isVisible() || menu->PnAviso[0]->isVisible(); },
                            "the window of the chosen memorial"));
        menu->Dir1->setPath(exportacao.path());
        if (menu->PnAviso[0]->isVisible()) {
            clicar(menu->Text1);
            tela::TecladoDoServidor teclado;
            tela::digitar(menu, QStringLiteral("Bom"));
        }
    }
    ASSERT_NO_FATAL_FAILURE(excluirNoSeletor(caixas));
    caixas.textos.clear();

    clicar(menu->*c.botao);
    ASSERT_TRUE(esperar([&] { return !caixas.textos.isEmpty(); }, "a box"));
    (void)esperar([&] { return menuHabilitado(); }, "the menu given back", tela::prazo(3000));
    EXPECT_EQ(caixas.textos, QStringList{kAusente});
    EXPECT_TRUE(menuHabilitado());
    EXPECT_TRUE(menu->isVisible() && menu->isEnabled());
    EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmImpVtq")));
    EXPECT_FALSE(menu->lblAvisoExportacao->isVisible());
    EXPECT_EQ(db->campo("SELECT count(*) FROM SUGESTOES", {}).toLongLong(), 0);
    EXPECT_EQ(QDir(exportacao.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Janelas, MemorialExcluido,
    ::testing::Values(Retida{"Sugestoes", &F1_TelaPrincipal::Label13, true, &F1_TelaPrincipal::cmdInsere},
                      Retida{"Disquete", &F1_TelaPrincipal::Label12, true, &F1_TelaPrincipal::cmdExportar},
                      Retida{"Impressao", &F1_TelaPrincipal::lblImpressao, false, &F1_TelaPrincipal::Command2}),
    [](const ::testing::TestParamInfo<Retida>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------- "Preenchimento do Memorial" again

// A window of the sequence reached from the chooser, then a button of it pressed, and the window
// that button opens.
struct Aberta {
    const char* nome;
    int vezes; // "&Continuar" from the chooser
    const char* janela;
    const char* botao;
    const char* seguinte;
};
void PrintTo(const Aberta& a, std::ostream* os) {
    *os << a.nome;
}

class PreenchimentoDeNovo : public MenuNaTela, public ::testing::WithParamInterface<Aberta> {};

// "Preenchimento do Memorial" clicked while the frame shows a window of the sequence brings the
// frame to the front as it is, and that window goes on where it was.
TEST_P(PreenchimentoDeNovo, BringsTheFrameToTheFrontAsItIs) {
    const Aberta& c = GetParam();
    tela::CaixasNaTela caixas;
    ui::Form* moldura = abrirMoldura();
    ASSERT_NE(moldura, nullptr);
    ASSERT_NE(tela::chegar(testsupport::continuar(c.vezes, {}), QLatin1String(c.janela)), nullptr);
    const qint32 nmuncp = gNmuncp;
    const double nseqnc = gNseqnc;

    clicar(menu->Label3);
    EXPECT_TRUE(esperar([&] { return QApplication::activeWindow() == moldura; }, "the frame in front"));
    ui::Form* ativa = ui::Forms::activeChild();
    ASSERT_NE(ativa, nullptr) << "the frame shows nothing";
    EXPECT_EQ(ativa->formName(), QLatin1String(c.janela));
    EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmVTQ")));
    EXPECT_EQ(gNmuncp, nmuncp);
    EXPECT_EQ(gNseqnc, nseqnc);

    ASSERT_NE(tela::chegar({QLatin1String(c.botao)}, QLatin1String(c.seguinte)), nullptr);
    EXPECT_EQ(caixas.textos, QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Janelas, PreenchimentoDeNovo,
    ::testing::Values(
        Aberta{"CombustivelContinuar", 5, "frmCombustivelConsl", "&Continuar", "frmFontesPolucArConsl"},
        Aberta{"ArContinuar", 6, "frmFontesPolucArConsl", "&Continuar", "frmBalancHidrc"},
        Aberta{"ArVoltar", 6, "frmFontesPolucArConsl", "&Voltar", "frmCombustivelConsl"},
        Aberta{"BalancoVoltar", 7, "frmBalancHidrc", "&Voltar", "frmFontesPolucArConsl"}),
    [](const ::testing::TestParamInfo<Aberta>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------- the import dialog

// The stacking order of the window manager's windows, bottom to top.
QStringList empilhamento() {
    const QString s = rodar(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    QStringList ids;
    for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("0x[0-9a-f]+")).globalMatch(s))
        ids << QString::number(m.captured(0).toULongLong(nullptr, 16));
    return ids;
}

// A click on the main menu while the import dialog is open leaves the dialog above the menu, with
// the focus.
TEST_F(MenuNaTela, TheImportDialogStaysAboveTheMenuClicked) {
    tela::CaixasNaTela caixas;
    clicar(menu->lblImprt);
    ui::Form* dialogo = nullptr;
    ASSERT_TRUE(esperar([&] {
        dialogo = ui::Forms::loaded(QStringLiteral("frmImportacao"));
        return dialogo && dialogo->isVisible() && QApplication::activeWindow() == dialogo;
    }, "the import dialog"));
    Toques toques(menu->windowHandle());
    const QString idMenu = QString::number(menu->winId()), idDialogo = QString::number(dialogo->winId());
    // The menu's own area, clear of the dialog: its title and a menu entry.
    for (QPoint p : {menu->mapToGlobal(QPoint(400, 40)), menu->Label3->mapToGlobal(menu->Label3->rect().center())}) {
        ASSERT_FALSE(tela::moldura(dialogo).contains(p));
        // The window manager handles a click on a window before it hands the press to the window.
        const int antes = toques.n;
        clicarEm(p);
        ASSERT_TRUE(esperar([&] { return toques.n > antes; }, "the press on the menu"));
        QStringList pilha;
        EXPECT_TRUE(esperar(
            [&] {
                pilha = empilhamento();
                return pilha.contains(idDialogo) && pilha.indexOf(idDialogo) > pilha.indexOf(idMenu) &&
                       QApplication::activeWindow() == dialogo;
            },
            "the dialog above the menu, with the focus", tela::prazo(5000)))
            << "bottom to top: " << pilha.join(' ').toStdString() << ", the menu " << idMenu.toStdString()
            << ", the dialog " << idDialogo.toStdString();
    }
    EXPECT_TRUE(ui::Forms::isLoaded(QStringLiteral("frmImportacao")));
    EXPECT_EQ(caixas.textos, QStringList());
}

} // namespace
} // namespace telainicialtest
