// The print window's page making under the window manager, with the user's clicks and keys given on
// the display server's own mouse and keyboard: the print manager, printing another memorial,
// answers its "Cancelar" and its close while the pages are made; and what the user gives in the
// last instant of the page making (the work ended, the window not yet usable) acts on nothing once
// the window is usable.
#include "platform/busywork.h"
#include "tests/display/tela.h"
#include "tests/printout/impressao_fixture.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <xcb/xcb.h>

namespace trabalhoeentradatest {
namespace {

// Runs an event loop, as the program's own runs, until the condition holds.
bool esperar(const std::function<bool()>& condicao, int ms) {
    QDeadlineTimer prazo(ms);
    while (!condicao() && !prazo.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condicao();
}

// Runs `f` from an event loop, as the program runs a click's handler; returns once it returned.
void noLaco(const std::function<void()>& f) {
    bool feito = false;
    QTimer::singleShot(0, [&] {
        f();
        feito = true;
    });
    EXPECT_TRUE(esperar([&] { return feito; }, tela::prazo(120000))) << "the handler never ended";
}

// xdotool on the display, its end awaited (the server has then taken the input); nothing waits for
// the program to have it (the program may be busy and drop it).
void xdotool(const QStringList& args) {
    EXPECT_EQ(QProcess::execute(QStringLiteral("xdotool"), args), 0) << args.join(' ').toStdString();
}

void clicarNaTela(QPoint p) {
    xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

QPoint meio(const QWidget* w) {
    return w->mapToGlobal(w->rect().center());
}

// A round trip on the program's own connection to the display server: once its answer is in, the
// server has carried out every request the program sent before, and what it sent the program until
// then (events, the program's message to itself) has come in.
void idaEVoltaDoPrograma() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_TRUE(x11 && x11->connection()) << "the program has no connection to the X server";
    xcb_connection_t* c = x11->connection();
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Asks the window manager to close the window, as its close box or a taskbar asks it.
void fecharPeloGerenciador(QWidget* janela) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* c = x11->connection();
    xcb_intern_atom_reply_t* atomo = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 17, "_NET_CLOSE_WINDOW"), nullptr);
    ASSERT_NE(atomo, nullptr);
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = xcb_window_t(janela->window()->winId());
    ev.type = atomo->atom;
    ev.data.data32[0] = XCB_CURRENT_TIME;
    ev.data.data32[1] = 2;
    free(atomo);
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, raiz, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
}

class TrabalhoNaTela : public testsupport::ImpressaoTest {
  protected:
    frmImpVtqGere* gerenciador() const {
        return qobject_cast<frmImpVtqGere*>(ui::Forms::loaded(QStringLiteral("frmImpVtqGere")));
    }
    frmImpVtq* impressao() const { return qobject_cast<frmImpVtq*>(ui::Forms::loaded(QStringLiteral("frmImpVtq"))); }
    // The print window opened (its load makes the pages), from an event loop.
    frmImpVtq* abrirNoLaco() {
        noLaco([this] { abrir(); });
        return impressao();
    }
};

// A memorial of 72 pages printed to a PDF file (a page every tick of the manager); meanwhile the
// print window is closed and opened on another memorial, whose pages take a while to make. The
// manager's "Cancelar" clicked, or its close asked of the window manager, while they are made:
// the print is cancelled at once (no more pages printed, no PDF) and the manager is unloaded
// before the pages are made (destroyed once the page making, which lets events in, has returned);
// the page making goes on to its end.
TEST_F(TrabalhoNaTela, ThePrintManagerCancelsAtOnceWhileAnotherMemorialsPagesAreMade) {
    enum Como { Cancelar, Fechar };
    for (Como como : {Cancelar, Fechar}) {
        SCOPED_TRACE(como == Cancelar ? "Cancelar" : "close");
        caixas.clear();
        QFile::remove(pdf);
        secoes({30, 20, 20, 0, 0, 0, 0, 0, 0, 0});
        gNmuncpImp = QStringLiteral("7");
        frmImpVtq* w = abrirNoLaco();
        ASSERT_TRUE(w);
        noLaco([w] { w->Command3_Click(); });
        QPointer<frmImpVtqGere> g = gerenciador();
        ASSERT_TRUE(g);
        ASSERT_NO_FATAL_FAILURE(tela::ativar(g));
        int impressas = 0;
        QObject::connect(g, &frmImpVtqGere::paginaImpressa, g, [&](int n) { impressas = n; });
        ASSERT_TRUE(esperar([&] { return impressas >= 2; }, tela::prazo(20000))) << "the print never began";
        noLaco([w] { w->cmdfechr_Click(); });
        ASSERT_FALSE(impressao());
        ASSERT_TRUE(g) << "the print went with the print window";

        // The other memorial: its company's page takes up to a few seconds; the manager is told
        // as it begins, and watched until it goes.
        int aoPedir = -1, depois = -1;
        bool foiNaMontagem = false;
        // Unloaded, the manager is off the screen and its print abandoned; the window is destroyed
        // only once no nested loop of the program runs (the page making's is one).
        const auto aindaAli = [&] { return g && !g->wasUnloaded(); };
        printout::Definir_Passo(printout::PassoEmpresa, [&](frmImpVtq& w2, Trap& trap) {
            aoPedir = impressas;
            if (como == Cancelar)
                clicarNaTela(meio(g->bcancel));
            else
                fecharPeloGerenciador(g);
            // Bounded as a hang: the page is made for as long as the manager takes to go.
            QDeadlineTimer prazo(tela::prazoDoPing());
            bool guardada = false;
            while (aindaAli() && !prazo.hasExpired()) {
                if (!guardada && g->lsair->Caption() == QLatin1String("1"))
                    guardada = true, tela::guardarTela(como == Cancelar ? QStringLiteral("cancelando-na-montagem")
                                                                  : QStringLiteral("fechando-na-montagem"));
                // The company's page in the making, until the print manager has gone (bounded).
                QThread::msleep(10);
                trap([&] { w2.Mostrar_Carregando(); });
            }
            foiNaMontagem = !aindaAli();
            depois = impressas;
        });
        gNmuncpImp = QStringLiteral("8");
        w = abrirNoLaco();
        ASSERT_TRUE(w);
        EXPECT_TRUE(foiNaMontagem) << "the print manager was still there as the pages were made, " << depois - aoPedir
                                   << " pages printed after it was asked";
        EXPECT_LE(depois - aoPedir, 1) << "pages printed after the print manager was asked";
        EXPECT_TRUE(esperar([&] { return !g; }, tela::prazo(20000)));
        EXPECT_FALSE(QFileInfo::exists(pdf)) << "the print reached its PDF file";
        // The company's page is the test's: the other sections' 40 pages.
        EXPECT_EQ(w->npag->Caption(), QStringLiteral("40")) << "the page making went on to its end";
        EXPECT_TRUE(caixas.shown().isEmpty()) << caixas.lastPrompt().toStdString();
        printout::Limpar_Passos();
        noLaco([w] { w->cmdfechr_Click(); });
    }
}

// The user's input given in the last instant of the page making, once the work has ended and before
// the window is usable (held there by a busy machine: here the test gives its input as the
// progress is taken away, and waits until the display server has sent it): a click where
// "Imprimir " is, one where "Imprimir Somente esta página" will be, the keys of "Imprimir " and
// Escape. None acts: no print manager, no box, no PDF; the window is usable, with its pages, and a
// click given then acts.
TEST_F(TrabalhoNaTela, InputGivenAsThePageMakingEndsActsOnNothing) {
    enum Entrada { CliqueImprimir, CliqueSomenteEsta, Teclas };
    for (Entrada entrada : {CliqueImprimir, CliqueSomenteEsta, Teclas}) {
        SCOPED_TRACE(int(entrada));
        caixas.clear();
        QFile::remove(pdf);
        secoes({3, 2, 2, 0, 0, 0, 0, 0, 0, 0});
        // The window active as its pages are made, so that the keys go to it.
        printout::Definir_Passo(printout::PassoMateriaPrima, [](frmImpVtq& w, Trap&) { tela::ativar(&w); });
        bool dada = false;
        tela::AoEvento noFim(QEvent::Hide, QStringLiteral("lmontagem"), tela::AoEvento::UmaVez, [&] {
            frmImpVtq* w = impressao();
            if (!w) return;
            switch (entrada) {
            case CliqueImprimir: clicarNaTela(meio(w->Command3)); break;
            case CliqueSomenteEsta: clicarNaTela(meio(w->Command1)); break;
            case Teclas:
                xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("i"),
                         QStringLiteral("alt+i"), QStringLiteral("Escape")});
                break;
            }
            // xdotool has ended: it closed its display with a round trip (XCloseDisplay syncs), so
            // the server has made the input and sent it on its way to the program.
            dada = true;
        });
        frmImpVtq* w = abrirNoLaco();
        ASSERT_TRUE(w);
        EXPECT_TRUE(dada) << "the progress was never taken away";
        tela::emDia();
        EXPECT_FALSE(gerenciador()) << "the print manager opened";
        EXPECT_TRUE(caixas.shown().isEmpty()) << caixas.lastPrompt().toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
        ASSERT_EQ(impressao(), w);
        EXPECT_TRUE(w->isEnabled());
        EXPECT_TRUE(w->Paginas_Prontas());
        tela::guardarTela(QStringLiteral("usavel-depois-da-entrada-%1").arg(int(entrada)));
        // The window takes the user's input from then on: "Imprimir Somente esta página" asks.
        caixas.answer(ui::vbNo);
        clicarNaTela(meio(w->Command1));
        EXPECT_TRUE(esperar([&] { return !caixas.shown().isEmpty(); }, tela::prazo(10000)))
            << "a click on the usable window did not act";
        EXPECT_EQ(caixas.lastPrompt(), QStringLiteral("Deseja Imprimir ?"));
        noLaco([w] { w->cmdfechr_Click(); });
        if (frmImpVtqGere* g = gerenciador()) {
            g->bcancel_Click();
            esperar([this] { return !gerenciador(); }, tela::prazo(10000));
        }
        printout::Limpar_Passos();
    }
}

// The display server held by the test's own connection (a server grab): the program's requests wait
// (its message to itself among them) while the test's own are carried out. Let go by
// clicarESoltar(), or after a few seconds whatever happens (a program waiting for an answer
// meanwhile is not held for ever).
class ServidorPreso {
  public:
    ServidorPreso() : c_(xcb_connect(nullptr, nullptr)) {}
    ~ServidorPreso() {
        {
            std::lock_guard<std::mutex> l(m_);
            soltarJa();
            cv_.notify_all();
        }
        if (vigia_.joinable()) vigia_.join();
        xcb_disconnect(c_);
    }
    bool prender() {
        if (xcb_connection_has_error(c_) || vigia_.joinable()) return false;
        xcb_grab_server(c_);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); // in force now
        preso_ = true;
        vigia_ = std::thread([this] {
            std::unique_lock<std::mutex> l(m_);
            if (!cv_.wait_for(l, std::chrono::seconds(4), [this] { return !preso_; })) soltarJa();
        });
        return true;
    }
    // While the server is still held by the test: a click of the first button at `p` (in the
    // window's own pixels) on the program's window, as the display server sends it, then the server
    // let go. False (no click) once the time limit let it go.
    bool clicarESoltar(const QWidget* janela, QPoint p) {
        std::lock_guard<std::mutex> l(m_);
        if (!preso_) return false;
        const QPoint global = janela->mapToGlobal(p);
        for (uint8_t tipo : {uint8_t(XCB_BUTTON_PRESS), uint8_t(XCB_BUTTON_RELEASE)}) {
            xcb_button_press_event_t ev{};
            ev.response_type = tipo;
            ev.detail = 1;
            ev.root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
            ev.event = xcb_window_t(janela->winId());
            ev.root_x = int16_t(global.x());
            ev.root_y = int16_t(global.y());
            ev.event_x = int16_t(p.x());
            ev.event_y = int16_t(p.y());
            ev.state = tipo == XCB_BUTTON_RELEASE ? XCB_BUTTON_MASK_1 : 0;
            ev.same_screen = 1;
            xcb_send_event(c_, 0, ev.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
        }
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); // sent
        soltarJa();
        cv_.notify_all();
        return true;
    }

  private:
    void soltarJa() {
        if (!preso_) return;
        xcb_ungrab_server(c_);
        xcb_flush(c_);
        preso_ = false;
    }
    xcb_connection_t* c_;
    std::thread vigia_;
    std::mutex m_;
    std::condition_variable cv_;
    bool preso_ = false;
};

// Runs `f` once the window has next been drawn (its drawing carried out first).
class PintadaEntao : public QObject {
  public:
    void depois(QWidget* janela, std::function<void()> f) {
        janela_ = janela;
        f_ = std::move(f);
        qApp->installEventFilter(this);
    }
    ~PintadaEntao() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!f_ || o != janela_ || e->type() != QEvent::UpdateRequest) return false;
        const auto f = std::exchange(f_, nullptr);
        QCoreApplication::sendEvent(o, e);
        f();
        return true;
    }

  private:
    QPointer<QWidget> janela_;
    std::function<void()> f_;
};

// The print manager printing a memorial while another's page making ends: a click on "Imprimir
// Somente esta página" given before the window is usable (as the work ends, the display server
// held so that the click comes before the window's message to itself through it) and the manager's
// tick due as the window waits for that message. The click acts on nothing once the window is
// usable, the print goes on; a click given then acts.
TEST_F(TrabalhoNaTela, InputGivenBeforeTheWindowIsUsableActsOnNothingWhileTheManagerPrints) {
    secoes({60, 40, 40, 0, 0, 0, 0, 0, 0, 0}); // long enough for a few tries
    gNmuncpImp = QStringLiteral("7");
    frmImpVtq* w = abrirNoLaco();
    ASSERT_TRUE(w);
    noLaco([w] { w->Command3_Click(); });
    QPointer<frmImpVtqGere> g = gerenciador();
    ASSERT_TRUE(g);
    int impressas = 0;
    QObject::connect(g, &frmImpVtqGere::paginaImpressa, g, [&](int n) { impressas = n; });
    ASSERT_TRUE(esperar([&] { return impressas >= 2; }, tela::prazo(20000))) << "the print never began";
    noLaco([w] { w->cmdfechr_Click(); });
    ASSERT_FALSE(impressao());
    ASSERT_TRUE(g);

    // The other memorial: as its page making ends (the work over, the window not yet usable), the
    // manager's ticks wait and the server is held once the window is drawn usable, the drawing's
    // requests carried out first (a drawing held waiting for the server's answer would hold the
    // window past the hold's time limit); as the window waits for its message, the click is given,
    // the server let go, and the manager's tick comes once the click and the message are in.
    secoes({3, 2, 2, 0, 0, 0, 0, 0, 0, 0});
    // The window on the screen as its pages are made, so that it is drawn as it becomes usable.
    printout::Definir_Passo(printout::PassoMateriaPrima,
                            [](frmImpVtq& w, Trap&) { EXPECT_TRUE(tela::esperarTrazida(&w)); });
    bool dada = false, preso = false, esperou = false;
    {
        ServidorPreso servidor;
        PintadaEntao pintada;
        QMetaObject::Connection aguardando;
        tela::AoEvento noFim(QEvent::Hide, QStringLiteral("lmontagem"), tela::AoEvento::UmaVez, [&] {
            if (!g) return;
            g->tempo_imp->setEnabled(false);
            QDeadlineTimer prazo(2000);
            while (ui::BusyWork::heldInputPending() && !prazo.hasExpired())
                QApplication::processEvents();
            pintada.depois(impressao(), [&] {
                idaEVoltaDoPrograma();
                preso = servidor.prender();
            });
            aguardando = QObject::connect(
                QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
                    QObject::disconnect(aguardando);
                    esperou = true;
                    frmImpVtq* w2 = impressao();
                    if (w2 && g &&
                        (dada = servidor.clicarESoltar(
                             w2, w2->Command1->mapTo(w2, w2->Command1->rect().center())))) {
                        // The click and the message come in to the program before the tick.
                        idaEVoltaDoPrograma();
                        g->tempo_imp_Timer();
                    }
                    if (g) g->tempo_imp->setEnabled(true);
                });
        });
        gNmuncpImp = QStringLiteral("8");
        w = abrirNoLaco();
        ASSERT_TRUE(w);
    }
    ASSERT_TRUE(dada) << "the click was never given with the server held: "
                      << (preso ? "held, " : "not held, ") << (esperou ? "the window waited" : "no wait seen");
    // Whatever the click did is done once everything the server sent has come in and run.
    tela::emDia();
    testsupport::aposPressao();
    EXPECT_TRUE(caixas.shown().isEmpty())
        << "the click given before the window was usable acted: " << caixas.lastPrompt().toStdString();
    EXPECT_TRUE(w->Paginas_Prontas());
    EXPECT_TRUE(w->isEnabled());
    ASSERT_TRUE(g);
    const int antes = impressas;
    EXPECT_TRUE(esperar([&] { return !g || impressas > antes; }, tela::prazo(10000))) << "the print stopped";

    // The window takes the user's input from then on: "Imprimir Somente esta página" asks.
    caixas.clear();
    caixas.answer(ui::vbNo);
    clicarNaTela(meio(w->Command1));
    EXPECT_TRUE(esperar([&] { return !caixas.shown().isEmpty(); }, tela::prazo(10000)))
        << "a click on the usable window did not act";
    EXPECT_EQ(caixas.lastPrompt(), QStringLiteral("Deseja Imprimir ?"));
    noLaco([w] { w->cmdfechr_Click(); });
    if (g) {
        g->bcancel_Click();
        esperar([&] { return !g; }, tela::prazo(10000));
    }
    printout::Limpar_Passos();
}

// A click on another window given while the print manager lays out a page (its tick lets events
// in to draw it) is carried out once the tick has ended, never inside it: no other work (an export
// clicked) starts inside the manager's timer; and the print goes on whole.
TEST_F(TrabalhoNaTela, AClickOnAnotherWindowDuringAPageRunsAfterTheManagersTick) {
    secoes({6, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    frmImpVtq* w = abrirNoLaco();
    ASSERT_TRUE(w);
    // Kept above the print windows, so that a click at its place reaches it whatever the window
    // manager raises meanwhile.
    QPushButton outra(QStringLiteral("Outro trabalho"));
    outra.setWindowFlag(Qt::WindowStaysOnTopHint);
    const QRect tela = QGuiApplication::primaryScreen()->availableGeometry();
    outra.setGeometry(tela.right() - 220, tela.bottom() - 120, 200, 80);
    outra.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&outra, tela::prazo(10000)));
    ASSERT_TRUE(tela::esperarPosta(&outra));
    noLaco([w] { w->Command3_Click(); });
    QPointer<frmImpVtqGere> g = gerenciador();
    ASSERT_TRUE(g);
    const int paginas = g->fila->ListCount();
    // Inside a tick: from the page's layout to the page counted. A click is given in each page's
    // tick until one is taken (one given as the manager waits on the print server is dropped).
    bool noTique = false;
    QList<bool> cliques; // for each click taken, whether a tick was running
    QObject::connect(g->web, &ui::HtmlView::DocumentComplete, g, [&] {
        noTique = true;
        if (cliques.isEmpty()) clicarNaTela(meio(&outra));
    });
    QObject::connect(g, &frmImpVtqGere::paginaImpressa, g, [&](int) { noTique = false; });
    QObject::connect(&outra, &QPushButton::clicked, [&] { cliques << noTique; });
    ASSERT_TRUE(esperar([&] { return !cliques.isEmpty(); }, tela::prazo(20000))) << "the click was never taken";
    EXPECT_FALSE(cliques.contains(true)) << "a click ran inside the print manager's tick";
    ASSERT_TRUE(esperar([&] { return !g; }, tela::prazo(30000)));
    EXPECT_EQ(folhas(), paginas);
    EXPECT_TRUE(caixas.shown().isEmpty()) << caixas.lastPrompt().toStdString();
    noLaco([w] { w->cmdfechr_Click(); });
}

} // namespace
} // namespace trabalhoeentradatest
