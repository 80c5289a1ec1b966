#include "platform/busywork.h"
#include "platform/nestedloop.h"

#include "platform/mensagem_propria.h"

#include "platform/dao.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <functional>

#if QT_CONFIG(xcb)
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

namespace ui {

namespace {

QList<QPointer<QWidget>>& independentes() {
    static QList<QPointer<QWidget>> l;
    return l;
}

// A close the window system asks of one of the program's windows: that window; else none.
QWidget* janelaAFechar(QObject* o, QEvent* e) {
    if (e->type() != QEvent::Close || !e->spontaneous() || !o->isWidgetType()) return nullptr;
    auto* w = static_cast<QWidget*>(o);
    return w->isWindow() ? w : nullptr;
}

// Whether the event is the user's input, to be dropped; a shortcut's try is taken, so that no
// shortcut (an access key) acts on a key typed meanwhile.
bool entradaDoUsuario(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        e->accept();
        return true;
    }
    return e->spontaneous() && e->isInputEvent();
}

// The works whose filter holds the windows' input and closes now.
int trabalhosRetendo = 0;

// The works whose catch-up with the display server is under way.
int emDia = 0;

#if QT_CONFIG(xcb)
// The major opcode of the display server's input extension (XI2), through which the toolkit
// takes the mouse and the keyboard; 0 without it.
uint8_t opcodeXInput(xcb_connection_t* c) {
    static const uint8_t opcode = [c] {
        const char nome[] = "XInputExtension";
        xcb_query_extension_reply_t* r =
            xcb_query_extension_reply(c, xcb_query_extension(c, sizeof nome - 1, nome), nullptr);
        const uint8_t o = r && r->present ? r->major_opcode : 0;
        free(r);
        return o;
    }();
    return opcode;
}

xcb_atom_t atomoMarca() {
    static const xcb_atom_t atomo = x11::atomo("_VTQ_ENTRADA_ATE_AQUI");
    return atomo;
}

// A key, a button or a pointer move, as the display server sends them (its core events and
// those of its input extension).
bool entrada(const xcb_generic_event_t* ev, uint8_t xinput) {
    switch (ev->response_type & 0x7f) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
        return true;
    case XCB_GE_GENERIC: {
        const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(ev);
        if (xinput == 0 || ge->extension != xinput) return false;
        switch (ge->event_type) {
        case 2:  // XI_KeyPress
        case 3:  // XI_KeyRelease
        case 4:  // XI_ButtonPress
        case 5:  // XI_ButtonRelease
        case 6:  // XI_Motion
        case 18: // XI_TouchBegin
        case 19: // XI_TouchUpdate
        case 20: // XI_TouchEnd
            return true;
        default:
            return false;
        }
    }
    default:
        return false;
    }
}

// Drops the input the display server sends until its answer to a message the program sent
// itself comes: the server sends its events in order, so that input came before the answer.
class Marca : public QAbstractNativeEventFilter {
  public:
    Marca(xcb_atom_t tipo, uint8_t xinput, std::function<void()> aoChegar)
        : tipo_(tipo), xinput_(xinput), aoChegar_(std::move(aoChegar)) {}
    bool chegou = false;

    bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) override {
        if (chegou || tipo != "xcb_generic_event_t") return false;
        if (x11::eMensagem(tipo, mensagem, tipo_)) {
            chegou = true;
            aoChegar_();
            return true;
        }
        return entrada(static_cast<const xcb_generic_event_t*>(mensagem), xinput_);
    }

  private:
    xcb_atom_t tipo_;
    uint8_t xinput_;
    std::function<void()> aoChegar_;
};
#endif

} // namespace

BusyWork::BusyWork(Hold hold) : modalAtStart_(QApplication::activeModalWidget()), hold_(hold) {
    loop_.emplace();
    // The first pulse lets the events in at once: the work's windows are drawn as it begins.
    since_.invalidate();
    qApp->installEventFilter(this);
    ++trabalhosRetendo;
}

BusyWork::~BusyWork() {
    ready();
    for (const QPointer<QWidget>& w : std::as_const(closes_))
        if (w && w->isVisible()) w->close();
}

bool BusyWork::due() const {
    return !finished_ && (!since_.isValid() || since_.elapsed() >= kIntervalMs);
}

void BusyWork::pulse(bool now) {
    if (finished_ || (!now && !due())) return;
    // Every event comes in, through the filter: the user's input is dropped there and a close
    // asked is held. (Input left queued instead would reach the next box the program shows, and
    // a close, blocked by that box, would be lost.)
    letEventsIn(QEventLoop::AllEvents);
    since_.restart();
}

void BusyWork::finish() {
    if (finished_) return;
    // What the window system sent since the last pulse passes the filter too.
    letEventsIn(QEventLoop::AllEvents);
    finished_ = true;
}

void BusyWork::ready() {
    if (released_) return;
    finish();
    // The windows drawn as they now are, through the filter.
    letEventsIn(QEventLoop::AllEvents);
    catchUpWithDisplay();
    if (!released_) {
        released_ = true;
        qApp->removeEventFilter(this);
        --trabalhosRetendo;
    }
    // The work is over: a window closed meanwhile goes once no other loop runs.
    loop_.reset();
}

void BusyWork::catchUpWithDisplay() {
#if QT_CONFIG(xcb)
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c || xcb_connection_has_error(c)) return;
    const xcb_atom_t tipo = atomoMarca();
    if (tipo == XCB_ATOM_NONE) return;
    // Input sent after the answer is the user's, given to usable windows: it passes from then on,
    // also what comes in the same read as the answer.
    Marca marca(tipo, opcodeXInput(c), [this] {
        released_ = true;
        qApp->removeEventFilter(this);
        --trabalhosRetendo;
    });
    qApp->installNativeEventFilter(&marca);
    // Sent to a window of the program's own (without one, no input comes).
    if (!x11::enviarAoPrograma(tipo)) {
        qApp->removeNativeEventFilter(&marca);
        return;
    }
    // A display server that does not answer does not hold the program.
    QTimer guarda;
    guarda.setSingleShot(true);
    guarda.start(2000);
    ++emDia;
    while (!marca.chegou && guarda.isActive()) letEventsIn(QEventLoop::WaitForMoreEvents);
    --emDia;
    qApp->removeNativeEventFilter(&marca);
#endif
}

bool BusyWork::catchingUp() {
    return emDia > 0;
}

#if QT_CONFIG(xcb)
namespace {

xcb_atom_t atomoDespertar() {
    static const xcb_atom_t atomo = x11::atomo("_VTQ_ENTRADA_RETIDA");
    return atomo;
}

// The wake-up messages sent and come back; since when the last one is awaited.
int despertaresEnviados = 0;
int despertaresChegados = 0;
QElapsedTimer despertarEnviado;

// Takes the program's own wake-up messages before the windows see them. The toolkit hands the
// input it held before a message it reads after it, so the input has come in once it arrives.
class Despertador : public QAbstractNativeEventFilter {
  public:
    explicit Despertador(xcb_atom_t tipo) : tipo_(tipo) {}
    bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) override {
        if (!x11::eMensagem(tipo, mensagem, tipo_)) return false;
        ++despertaresChegados;
        return true;
    }

  private:
    xcb_atom_t tipo_;
};

} // namespace
#endif

void BusyWork::releaseHeldInput() {
#if QT_CONFIG(xcb)
    const xcb_atom_t tipo = atomoDespertar();
    if (tipo == XCB_ATOM_NONE) return;
    static Despertador* despertador = [tipo] {
        auto* d = new Despertador(tipo);
        qApp->installNativeEventFilter(d);
        return d;
    }();
    Q_UNUSED(despertador);
    if (!x11::enviarAoPrograma(tipo)) return;
    ++despertaresEnviados;
    despertarEnviado.start();
#endif
}

bool BusyWork::heldInputPending() {
#if QT_CONFIG(xcb)
    return despertaresChegados < despertaresEnviados && despertarEnviado.isValid() &&
           despertarEnviado.elapsed() < 2000;
#else
    return false;
#endif
}

bool BusyWork::closeAsked(const QWidget* w) const {
    for (const QPointer<QWidget>& c : closes_)
        if (c == w) return true;
    return false;
}

void BusyWork::setIndependent(QWidget* window, bool independent) {
    auto& l = independentes();
    l.removeAll(QPointer<QWidget>());
    l.removeAll(QPointer<QWidget>(window));
    if (independent && window) l << window;
}

bool BusyWork::independent(const QObject* o) const {
    if (hold_ == Hold::Everything || !o) return false;
    const QWidget* janela = o->isWidgetType() ? static_cast<const QWidget*>(o)->window() : nullptr;
    for (const QPointer<QWidget>& w : std::as_const(independentes()))
        if (w && (janela == w || (o->isWindowType() && o == w->windowHandle()))) return true;
    return false;
}

bool BusyWork::eventFilter(QObject* o, QEvent* e) {
    // A box the work shows takes its answer as usual.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != modalAtStart_) return false;
    // An independent window answers its user all along.
    if ((e->spontaneous() || e->type() == QEvent::ShortcutOverride) && independent(o)) return false;
    if (QWidget* w = janelaAFechar(o, e)) {
        if (!closeAsked(w)) closes_ << w;
        e->ignore();
        return true;
    }
    return entradaDoUsuario(e);
}

namespace {

// Whether a wait for the database is letting events in now, and the calls that came due meanwhile.
bool esperandoBanco = false;
QList<std::pair<QPointer<QObject>, std::function<void()>>>& adiadasNaEspera() {
    static QList<std::pair<QPointer<QObject>, std::function<void()>>> l;
    return l;
}

// How long a wait lasts before the window says that it waits (a short one passes unnoticed).
constexpr int kAvisoEsperaMs = 300;

// The wait for another program that holds the database, on the window thread: each step lets in,
// at most every BusyWork::kIntervalMs, what repaints the windows and answers the window system.
// Nothing else runs meanwhile: no timer fires (a window's tick, a deferred click), the user's keys
// and clicks are dropped, and a close asked of a window is left to the long work that holds the
// closes, if one runs, else held and carried out once the wait is over, as the window's own close.
class EsperaBanco : public QObject {
  public:
    EsperaBanco() {
        fim_.setSingleShot(true);
        fim_.setInterval(BusyWork::kIntervalMs);
        connect(&fim_, &QTimer::timeout, this, [this] { terminar(); });
    }

    void passo(int esperadoMs) {
        if (!qApp || QThread::currentThread() != qApp->thread() || dentro_) return;
        // No timer fires during a step: once this one does, the wait is over.
        fim_.start();
        if (esperadoMs >= kAvisoEsperaMs && !aviso_) mostrarAviso();
        if (ultimo_.isValid() && ultimo_.elapsed() < BusyWork::kIntervalMs) return;
        dentro_ = true;
        esperandoBanco = true;
        qApp->installEventFilter(this);
        letEventsIn(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
        qApp->removeEventFilter(this);
        esperandoBanco = false;
        dentro_ = false;
        ultimo_.restart();
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        // (A timer left for later fires again.)
        if (e->type() == QEvent::Timer) return true;
        if (QWidget* janela = janelaAFechar(o, e)) {
            if (trabalhosRetendo > 0) return false;
            if (!fechamentos_.contains(janela)) fechamentos_ << janela;
            e->ignore();
            return true;
        }
        return entradaDoUsuario(e);
    }

  private:
    // The note, at the foot of the window the user looks at.
    void mostrarAviso() {
        QWidget* janela = QApplication::activeModalWidget();
        if (!janela) janela = QApplication::activeWindow();
        if (!janela)
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && !w->isMinimized()) janela = w;
        if (!janela) return;
        auto* aviso = new QLabel(
            QStringLiteral("Aguardando o outro programa que está usando o banco de dados..."), janela);
        aviso->setObjectName(QStringLiteral("lblAguardandoBanco"));
        aviso->setAttribute(Qt::WA_TransparentForMouseEvents);
        aviso->setFocusPolicy(Qt::NoFocus);
        aviso->setStyleSheet(QStringLiteral(
            "QLabel#lblAguardandoBanco { background: #ffffe1; border: 1px solid #808080; padding: 4px 8px; }"));
        aviso->adjustSize();
        aviso->move(qMax(0, (janela->width() - aviso->width()) / 2),
                    qMax(0, janela->height() - aviso->height() - 8));
        aviso->raise();
        aviso->show();
        aviso_ = aviso;
    }

    void terminar() {
        delete aviso_;
        ultimo_.invalidate();
        // The calls held during the wait run now, in the order they came due.
        for (auto& [contexto, f] : std::exchange(adiadasNaEspera(), {}))
            if (contexto) Adiar(contexto, std::move(f));
        // The closes asked meanwhile, from the event loop, once the handler that waited is done.
        for (const QPointer<QWidget>& janela : std::exchange(fechamentos_, {}))
            if (janela) Adiar(janela, [janela] {
                    if (janela && janela->isVisible()) janela->close();
                });
    }

    QTimer fim_;
    QPointer<QLabel> aviso_;
    QList<QPointer<QWidget>> fechamentos_;
    QElapsedTimer ultimo_;
    bool dentro_ = false;
};

} // namespace

void Adiar(QObject* contexto, std::function<void()> f) {
    QPointer<QObject> p(contexto);
    QMetaObject::invokeMethod(
        contexto,
        [p, f = std::move(f)]() mutable {
            if (esperandoBanco)
                adiadasNaEspera().append({p, std::move(f)});
            else
                f();
        },
        Qt::QueuedConnection);
}

void answerWhileDatabaseWaits() {
    static EsperaBanco* espera = new EsperaBanco;
    dao::setLockWaitStep([](int esperadoMs) { espera->passo(esperadoMs); });
}

} // namespace ui
