// Windows closed by the window manager (Alt+F4, the close box) leave the program as their own
// closing buttons do: the main menu closed ends the program, with the data-entry frame open or
// not; the import dialog gives the main menu back; an entry window of the data-entry sequence gives
// the frame back to its list, and the sequence goes on.
#include "core/mdiform.h"
#include "menu/F1_TelaPrincipal.h"
#include "tests/display/moldura.h"
#include "tests/display/programa.h"
#include "tests/display/tela.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/percurso.h"
#include "transfer/frmImportacao.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTemporaryDir>

namespace fechartest {
namespace {

// xdotool run on the test's display (no shell); its output, trimmed. A command that does not end
// by the deadline is stopped and fails the test.
QString xdotool(const QStringList& args, int prazoMs = tela::prazo(30000)) {
    QProcess x;
    x.start(QStringLiteral("xdotool"), args);
    const bool terminou = x.waitForFinished(prazoMs);
    if (!terminou) x.kill(), x.waitForFinished();
    EXPECT_TRUE(terminou && x.exitStatus() == QProcess::NormalExit && x.exitCode() == 0)
        << "xdotool " << args.join(' ').toStdString() << ": " << x.readAllStandardError().toStdString();
    return QString::fromLocal8Bit(x.readAllStandardOutput()).trimmed();
}

// A click of the display's pointer at a point of the screen: the window system brings the
// pointer there, then presses and releases its button.
void clicarNaTela(QPoint p) {
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    tela::eventos();
}

// ---------------------------------------------------------------- the program itself

// The program's binary started on the test's display with a program folder of its own (and a
// home of its own for its settings), as a user starts it.
class ProgramaNaTela : public tela::ProgramaEmExecucao<> {
  protected:
    // The window given the focus by the window manager, then Alt+F4 typed on the display.
    void altF4(const QString& id) { teclar(id, QStringLiteral("alt+F4")); }
};

TEST_F(ProgramaNaTela, AltF4OnTheMainMenuEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(iniciar());
    const QString menu = janela(QStringLiteral("VTQ - Dossivar"));
    ASSERT_FALSE(menu.isEmpty());
    EXPECT_TRUE(encerrarPeloMenu(menu));
}

TEST_F(ProgramaNaTela, AltF4OnTheMainMenuWithTheFrameOpenClosesTheFrameAndEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(iniciar());
    const QString menu = janela(QStringLiteral("VTQ - Dossivar"));
    ASSERT_FALSE(menu.isEmpty());
    // "Preenchimento do Memorial", clicked where the menu shows it, opens the frame with the chooser.
    ASSERT_TRUE(ativar(menu));
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), menu, QStringLiteral("108"),
             QStringLiteral("214"), QStringLiteral("click"), QStringLiteral("1")});
    const QString moldura = trazida(QStringLiteral("Dossivar - [VTQ]"));
    ASSERT_FALSE(moldura.isEmpty());
    // The key goes once the frame has opened and its first events have run: the program drops
    // what is typed before a window is usable.
    ASSERT_TRUE(emDia(moldura));
    altF4(menu);
    EXPECT_TRUE(terminou());
}

// ---------------------------------------------------------------- the import dialog

// How the window manager is asked to close a window.
enum class Fecho { AltF4, CaixaDeFechar };

void PrintTo(Fecho f, std::ostream* os) {
    *os << (f == Fecho::AltF4 ? "Alt+F4" : "close box");
}

// Closes a top-level window through the window manager, and waits until it has gone.
void fecharPeloGerenciador(QWidget* janela, Fecho como) {
    // An unloaded window is deleted once the event loop runs.
    const QPointer<QWidget> aberta(janela);
    tela::ativar(janela);
    if (como == Fecho::AltF4) {
        // The key goes to the window the window manager has given the focus.
        EXPECT_TRUE(tela::teclarNoServidor(janela, QStringLiteral("alt+F4")));
    } else {
        // The window manager's close button: the last one at the right of the title bar.
        const QRect moldura = tela::moldura(janela);
        const int titulo = tela::servidorX().retangulo(quint32(janela->winId())).top() - moldura.top();
        clicarNaTela(QPoint(moldura.right() - titulo / 2, moldura.top() + titulo / 2));
    }
    EXPECT_TRUE(QTest::qWaitFor([aberta] { return !aberta || !aberta->isVisible(); }, tela::prazo(10000)))
        << "the window is still open";
    tela::eventos();
}

class ImportacaoFechada : public testsupport::MenuFixture, public ::testing::WithParamInterface<Fecho> {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(MenuFixture::SetUp());
        F1_TelaPrincipal::endProgram() = [this] { ++terminado; };
        menu->Show();
        ASSERT_NO_FATAL_FAILURE(tela::ativar(menu));
    }
    void TearDown() override {
        MenuFixture::TearDown();
        F1_TelaPrincipal::endProgram() = [] {};
    }
    frmImportacao* abrirImportacao() {
        tela::clicar(menu->lblImprt);
        auto* dialogo = qobject_cast<frmImportacao*>(ui::Forms::loaded(QStringLiteral("frmImportacao")));
        EXPECT_NE(dialogo, nullptr);
        return dialogo;
    }
    int terminado = 0;
};

TEST_P(ImportacaoFechada, GivesTheMainMenuBackWithEveryEntryWorking) {
    frmImportacao* dialogo = abrirImportacao();
    ASSERT_NE(dialogo, nullptr);
    ASSERT_FALSE(menuHabilitado());
    ASSERT_FALSE(menu->isEnabled());
    fecharPeloGerenciador(dialogo, GetParam());
    EXPECT_FALSE(ui::Forms::isLoaded(QStringLiteral("frmImportacao")));
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(menuHabilitado());
    // The entries answer clicks: the import opens again and "Fechar" closes it, "SAIR" ends.
    ASSERT_NE(abrirImportacao(), nullptr);
    tela::clicar(qobject_cast<frmImportacao*>(ui::Forms::loaded(QStringLiteral("frmImportacao")))->cmdfechr);
    EXPECT_TRUE(menuHabilitado());
    EXPECT_EQ(terminado, 0);
    tela::clicar(menu->Label8);
    EXPECT_EQ(terminado, 1);
}

INSTANTIATE_TEST_SUITE_P(Fechos, ImportacaoFechada, ::testing::Values(Fecho::AltF4, Fecho::CaixaDeFechar),
                         [](const ::testing::TestParamInfo<Fecho>& i) {
                             return std::string(i.param == Fecho::AltF4 ? "AltF4" : "CaixaDeFechar");
                         });

// ---------------------------------------------------------------- the entry windows

// An entry window of the sequence, reached from the chooser through the buttons a user presses
// ("&Continuar" `vezes` times, then `naLista` in its list), and that list.
struct Entrada {
    const char* nome;
    int vezes;
    QStringList naLista;
    const char* janela;
    const char* lista;
};

void PrintTo(const Entrada& e, std::ostream* os) {
    *os << e.nome;
}

const Entrada kEntradas[] = {
    {"MateriaPrimaAlterar", 1, {"cmdAlterar"}, "frmMateriaPrima", "frmMateriaPrimaConsl"},
    {"ProdutoIncluir", 2, {"cmdIncluir"}, "frmMateriaPrima", "frmMateriaPrimaConsl"},
    {"MaquinaAlterar", 3, {"cmdAlterar"}, "frmMaqnsEqptos", "frmMaqnsEqptosConsl"},
    {"ResiduoIncluir", 4, {"cmdIncluir"}, "frmResdu", "frmResduConsl"},
    {"CombustivelAlterar", 5, {"cmdAlterar"}, "frmCombustivel", "frmCombustivelConsl"},
    {"ProcessoDoArAlterar", 6, {"cmdAlterar"}, "frmFontesPolucAr", "frmFontesPolucArConsl"},
    {"DespejoAlterar", 8, {"optOperacao:0", "cmdAltrr"}, "frminvntagua", "frminvntaguar"},
    {"ParametroAlterar", 8, {"optOperacao:1", "cmdAltrr"}, "frminvaguap", "frminvntaguar"},
    {"TratamentoIncluir", 8, {"optOperacao:2", "cmdInclr"}, "frminvttrat", "frminvntaguar"},
};

// The close box of a window of the frame: the button at the right of its title bar, where the
// frame's style draws it.
QPoint caixaDeFechar(const QMdiSubWindow* sub) {
    QStyleOptionTitleBar opcoes;
    opcoes.initFrom(sub);
    opcoes.subControls = QStyle::SC_All;
    opcoes.titleBarFlags = sub->windowFlags();
    opcoes.titleBarState = sub->windowState();
    opcoes.text = sub->windowTitle();
    opcoes.rect =
        QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opcoes, sub));
    const QRect botao =
        sub->style()->subControlRect(QStyle::CC_TitleBar, &opcoes, QStyle::SC_TitleBarCloseButton, sub);
    EXPECT_TRUE(botao.isValid()) << "the window has no close box";
    return sub->mapToGlobal(botao.center());
}

class EntradaFechada : public tela::MemorialNaMoldura, public ::testing::WithParamInterface<Entrada> {};

TEST_P(EntradaFechada, ByItsCloseBoxShowsItsListAgainAndTheSequenceGoesOn) {
    const Entrada& e = GetParam();
    testsupport::Caixas caixas;
    ui::Form* janela = tela::chegar(testsupport::continuar(e.vezes, e.naLista), QLatin1String(e.janela));
    ASSERT_NE(janela, nullptr);
    ASSERT_FALSE(ui::Forms::isLoaded(QLatin1String(e.lista)));
    ASSERT_NE(janela->subWindow(), nullptr);
    clicarNaTela(caixaDeFechar(janela->subWindow()));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !ui::Forms::isLoaded(QLatin1String(e.janela)); }, tela::prazo(10000)))
        << "the entry window is still open";
    tela::eventos();
    ui::Form* lista = ui::Forms::loaded(QLatin1String(e.lista));
    ASSERT_NE(lista, nullptr) << "the frame shows nothing";
    EXPECT_TRUE(lista->Visible());
    EXPECT_EQ(ui::Forms::activeChild(), lista);
    // The list opens its entry window again.
    EXPECT_NE(tela::chegar(e.naLista, QLatin1String(e.janela)), nullptr);
    EXPECT_EQ(caixas.textos(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Janelas, EntradaFechada, ::testing::ValuesIn(kEntradas),
                         [](const ::testing::TestParamInfo<Entrada>& i) {
                             return std::string(i.param.nome);
                         });

// ---------------------------------------------------------------- the windows of the sequence

// A window of the sequence, reached from the chooser by `passos`, and the window its own way back
// toward the chooser shows ("" when that way closes the frame: the chooser's "Tela inicial").
struct Sequencia {
    const char* nome;
    QStringList passos;
    const char* janela;
    const char* volta;
};

void PrintTo(const Sequencia& s, std::ostream* os) {
    *os << s.nome;
}

const Sequencia kSequencia[] = {
    {"Seletor", {}, "frmVTQ", ""},
    {"Solicitacao", {"&Alterar"}, "frmObjtv", "frmVTQ"},
    {"Questionario", {"&Alterar", "cmdfechr"}, "frmQuest", "frmVTQ"},
    {"Cadastro", {"&Alterar", "cmdfechr", "cmdfechr"}, "frmVTQCadast", "frmVTQ"},
    {"MateriasPrimas", testsupport::continuar(1, {}), "frmMateriaPrimaConsl", "frmVTQ"},
    {"Produtos", testsupport::continuar(2, {}), "frmMateriaPrimaConsl", "frmMateriaPrimaConsl"},
    {"Maquinas", testsupport::continuar(3, {}), "frmMaqnsEqptosConsl", "frmMateriaPrimaConsl"},
    {"Residuos", testsupport::continuar(4, {}), "frmResduConsl", "frmMaqnsEqptosConsl"},
    {"Combustiveis", testsupport::continuar(5, {}), "frmCombustivelConsl", "frmResduConsl"},
    {"Ar", testsupport::continuar(6, {}), "frmFontesPolucArConsl", "frmCombustivelConsl"},
    {"Balanco", testsupport::continuar(7, {}), "frmBalancHidrc", "frmFontesPolucArConsl"},
    {"Efluentes", testsupport::continuar(8, {}), "frminvntaguar", "frmBalancHidrc"},
    {"Entrega", testsupport::continuar(9, {}), "frmEntrg", "frmVTQ"},
    // An entry window gives the frame back to its list.
    {"MateriaPrimaAlterar", testsupport::continuar(1, {"cmdAlterar"}), "frmMateriaPrima", "frmMateriaPrimaConsl"},
};

// How a window of the frame is closed through the window manager and the frame.
enum class FechoFilha { CaixaDeFechar, CtrlF4 };

const char* nomeDoFecho(FechoFilha f) {
    return f == FechoFilha::CtrlF4 ? "CtrlF4" : "CaixaDeFechar";
}
void PrintTo(FechoFilha f, std::ostream* os) {
    *os << nomeDoFecho(f);
}

class SequenciaFechada : public tela::MemorialNaMoldura,
                         public ::testing::WithParamInterface<std::tuple<Sequencia, FechoFilha>> {};

// Closed by its close box or by Ctrl+F4, a window of the sequence leaves the program as its own
// way back toward the chooser does: the frame shows the window that way shows, never nothing.
TEST_P(SequenciaFechada, LeavesAsItsOwnWayBackDoes) {
    const auto& [s, como] = GetParam();
    testsupport::Caixas caixas;
    ui::Form* janela = tela::chegar(s.passos, QLatin1String(s.janela));
    ASSERT_NE(janela, nullptr);
    ASSERT_NE(janela->subWindow(), nullptr);
    const QPointer<ui::Form> aberta(janela);
    if (como == FechoFilha::CaixaDeFechar) {
        clicarNaTela(caixaDeFechar(janela->subWindow()));
    } else {
        tela::TecladoDoServidor teclado;
        tela::tecla(moldura, Qt::Key_F4, Qt::ControlModifier);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !aberta || !aberta->Visible(); }, tela::prazo(10000)))
        << "the window is still open";
    tela::eventos();
    if (QLatin1String(s.volta).isEmpty()) {
        EXPECT_TRUE(QTest::qWaitFor([] { return !ui::Forms::isLoaded(QStringLiteral("MDIForm1")); },
                                    tela::prazo(10000)))
            << "the frame is still open";
        return;
    }
    (void)QTest::qWaitFor([] { return ui::Forms::activeChild() != nullptr; }, tela::prazo(5000));
    ui::Form* ativa = ui::Forms::activeChild();
    ASSERT_NE(ativa, nullptr) << "the frame shows nothing";
    EXPECT_EQ(ativa->formName(), QLatin1String(s.volta));
    EXPECT_TRUE(ativa->Visible());
    for (const QString& t : caixas.textos())
        EXPECT_FALSE(t.contains(QLatin1String("Anote"))) << t.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Janelas, SequenciaFechada,
    ::testing::Combine(::testing::ValuesIn(kSequencia), ::testing::Values(FechoFilha::CaixaDeFechar, FechoFilha::CtrlF4)),
    [](const ::testing::TestParamInfo<std::tuple<Sequencia, FechoFilha>>& i) {
        return std::string(std::get<0>(i.param).nome) + "_" + nomeDoFecho(std::get<1>(i.param));
    });

} // namespace
} // namespace fechartest
