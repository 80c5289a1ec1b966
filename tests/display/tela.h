#pragma once
// Keys and clicks handed to the native window as the platform plugin hands over the window
// system's input: each one reaches whichever control the focus or the pointer is on, and the
// focus moves as it does for a user (Tab order, a click, an access key).
#include "platform/controls.h"
#include "platform/form.h"
#include "platform/mensagem_propria.h"
#include "platform/msgbox.h"
#include "tests/display/captura.h"
#include "tests/display/prazo.h"
#include "tests/display/x11.h"
#include "tests/support/events.h"
#include "tests/support/percurso.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

// Readable failures for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join(", ").toStdString() << '}';
}

namespace tela {

// The test's own connection to the X server: where the window manager has put the input focus.
inline ConexaoX& servidorX() {
    static ConexaoX* c = new ConexaoX;
    return *c;
}

// Whether the top-level window of `w` holds the X server's input focus and the program has seen it
// become its active window: a key typed on the server's keyboard now reaches it. (The program's
// idea of its active window alone is not enough: the window manager may have given the focus to
// another window since, a window the program raised, and not yet told the program.)
inline bool comFoco(const QWidget* w) {
    const QWidget* janela = w->window();
    return janela->isVisible() && QApplication::activeWindow() == janela && janela->internalWinId() != 0 &&
           servidorX().temFoco(quint32(janela->internalWinId()));
}

// Waits until the top-level window of `w` holds the input focus (see comFoco()).
inline ::testing::AssertionResult esperarFoco(const QWidget* w, int ms = prazo(10000)) {
    if (QTest::qWaitFor([w] { return comFoco(w); }, ms)) return ::testing::AssertionSuccess();
    const QWidget* ativa = QApplication::activeWindow();
    return ::testing::AssertionFailure()
           << "the window " << w->window()->objectName().toStdString() << " never had the input focus: it is on X window "
           << servidorX().foco() << ", the program's active window "
           << (ativa ? ativa->objectName().toStdString() + " (X window " + std::to_string(ativa->internalWinId()) + ")"
                     : std::string("none"));
}

// The frame of the top-level window of `w` on the screen, as the X server has it. The toolkit's own
// idea of it (frameGeometry()) can stay wrong a while on a busy machine: it reads the frame's size
// once, and may read it while the window manager is still framing the window.
inline QRect moldura(const QWidget* w) {
    return servidorX().moldura(quint32(w->window()->winId()));
}

// Waits until the window manager has done placing the window (a click aimed at a control lands
// where the control then is): the window is on the screen in its frame (the window manager frames
// and places a window before it maps it), and where the program has it is where the X server has
// it, to a border's width (every move the program asked of the window manager carried out, and the
// program told of every move the window manager made). A failure says what stood in the way.
inline ::testing::AssertionResult esperarPosta(const QWidget* janela) {
    const QWidget* w = janela->window();
    const quint32 id = quint32(w->winId());
    const auto posta = [&] {
        const QRect noServidor = servidorX().retangulo(id);
        const QRect noPrograma = w->geometry();
        // The toolkit's position of a framed window can stay a border's width (a pixel or two)
        // off the server's for good, the window manager done; a click aimed at a control lands
        // in it all the same.
        const QPoint desvio = noServidor.topLeft() - noPrograma.topLeft();
        return servidorX().mapeada(id) && moldura(w) != noServidor && noServidor.size() == noPrograma.size() &&
               std::abs(desvio.x()) <= 2 && std::abs(desvio.y()) <= 2;
    };
    if (QTest::qWaitFor(posta, prazo(10000))) return ::testing::AssertionSuccess();
    const auto texto = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    return ::testing::AssertionFailure()
           << "the window " << w->objectName().toStdString() << " was never placed: "
           << (servidorX().mapeada(id) ? "mapped" : "not mapped") << ", its frame " << texto(moldura(w))
           << ", its inside on the server " << texto(servidorX().retangulo(id)) << ", in the program "
           << texto(w->geometry());
}

// A user clicks a window once it is on the screen, and the program runs the Activate it owes a
// window it showed as the window comes there (the Activate may move the focus): a click waits for
// it. Nothing runs when none is owed.
inline void aposAtivacaoDevida() {
    (void)QTest::qWaitFor([] { return !ui::Forms::activationPending(); }, prazo(10000));
}

// Activates the window and waits until it holds the window system's input focus (see comFoco())
// and the window manager has done placing it, and until the program has run the Activate it owes
// a window it showed (that waits for the window to come on the screen, and may move the focus):
// a click or a key the test then gives lands where a user's would, after it.
inline void ativar(QWidget* janela) {
    janela->activateWindow();
    ASSERT_TRUE(esperarFoco(janela));
    ASSERT_TRUE(esperarPosta(janela));
    aposAtivacaoDevida();
    ASSERT_FALSE(ui::Forms::activationPending()) << "the Activate of a window shown never ran";
    testsupport::processarAteMarcador();
}

// A window the program shows, or raises again, of itself (the window manager gives it the focus
// when it comes to it, on a busy machine later than the program goes on): waits until it is on the
// screen, placed, and holds the input focus, so that the focus moves no more under the test.
inline ::testing::AssertionResult esperarTrazida(const QWidget* janela) {
    if (!QTest::qWaitForWindowExposed(janela->window(), prazo(10000)))
        return ::testing::AssertionFailure() << "the window " << janela->window()->objectName().toStdString()
                                             << " never came on the screen";
    if (auto focada = esperarFoco(janela); !focada) return focada;
    return esperarPosta(janela);
}

// xdotool on the test's display (no shell); a command that does not end by the deadline is
// stopped. Whether it succeeded.
inline bool xdotool(const QStringList& args) {
    QProcess x;
    x.start(QStringLiteral("xdotool"), args);
    const bool terminou = x.waitForFinished(prazo(30000));
    if (!terminou) x.kill(), x.waitForFinished();
    return terminou && x.exitStatus() == QProcess::NormalExit && x.exitCode() == 0;
}

// The window manager asked to give `janela` the focus and to raise it, as a click on its title bar
// does, until it holds the input focus (see comFoco()); asked again while it does not.
inline ::testing::AssertionResult trazer(QWidget* janela) {
    const QString id = QString::number(janela->window()->winId());
    const auto focada = [janela] { return comFoco(janela); };
    for (const QDeadlineTimer limite(prazo(15000)); !focada();) {
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
        if (QTest::qWaitFor(focada, prazo(1000)) || limite.hasExpired()) break;
    }
    return esperarFoco(janela, 0);
}

// Keys typed on the server's keyboard (xdotool's words: "alt+F4", "Return") once `janela` holds
// the input focus: keys the window manager acts on, or that the test does not wait for.
inline ::testing::AssertionResult teclarNoServidor(QWidget* janela, const QString& teclas) {
    if (auto focada = trazer(janela); !focada) return focada;
    if (!xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), teclas}))
        return ::testing::AssertionFailure() << "xdotool key " << teclas.toStdString() << " failed";
    return ::testing::AssertionSuccess();
}

// Calls `f` when an object of that name gets an event of that type (before it handles it):
// every time, or only the first.
class AoEvento : public QObject {
  public:
    enum Vezes { Sempre, UmaVez };
    AoEvento(QEvent::Type tipo, QString nome, std::function<void()> f) : AoEvento(tipo, std::move(nome), Sempre, std::move(f)) {}
    AoEvento(QEvent::Type tipo, QString nome, Vezes vezes, std::function<void()> f)
        : tipo_(tipo), nome_(std::move(nome)), vezes_(vezes), f_(std::move(f)) {
        qApp->installEventFilter(this);
    }
    ~AoEvento() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (!f_ || e->type() != tipo_ || o->objectName() != nome_) return false;
        if (vezes_ == UmaVez)
            std::exchange(f_, nullptr)();
        else
            f_();
        return false;
    }

  private:
    QEvent::Type tipo_;
    QString nome_;
    Vezes vezes_;
    std::function<void()> f_;
};

inline void eventos() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

namespace detalhe {

// Sees the program's message to itself come back from the X server.
class MarcaX : public QAbstractNativeEventFilter {
  public:
    explicit MarcaX(uint32_t tipo) : tipo_(tipo) {}
    bool chegou = false;

    bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) override {
        if (chegou || !ui::x11::eMensagem(tipo, mensagem, tipo_)) return false;
        chegou = true;
        return true;
    }

  private:
    uint32_t tipo_;
};

} // namespace detalhe

// Waits until the program has handled what the X server sent it so far (keys and clicks typed on
// the server, a focus the window manager gave) and what that posted: a message the program sends
// itself through the server comes back after them (the server sends a client its events in
// order), then a marker goes round the event queue (testsupport::processarAteMarcador()). A box
// that comes up meanwhile has been answered (CaixasNaTela) by the time it returns. What must NOT
// happen after an input is judged after it.
inline void emDia() {
    static const uint32_t tipo = ui::x11::atomo("_VTQ_TESTE_EM_DIA");
    ASSERT_NE(tipo, 0u) << "the program has no connection to the X server";
    detalhe::MarcaX marca(tipo);
    qApp->installNativeEventFilter(&marca);
    if (!ui::x11::enviarAoPrograma(tipo)) {
        qApp->removeNativeEventFilter(&marca);
        FAIL() << "the program has no window on the X server";
    }
    QTimer guarda;
    guarda.setSingleShot(true);
    guarda.start(prazo(10000));
    while (!marca.chegou && guarda.isActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    qApp->removeNativeEventFilter(&marca);
    ASSERT_TRUE(marca.chegou) << "the program's message to itself never came back from the X server";
    testsupport::processarAteMarcador();
}

// The native window a control lives in.
inline QWindow* nativa(const QWidget* w) {
    return w->window()->windowHandle();
}

// ---------------------------------------------------------------- the display's own keyboard
// Keys can also be typed on the X server's keyboard (its XTEST extension, through xdotool): the
// server then sends them to the window the window manager gave the focus, with the focus changes
// that come with a user's keys, rather than the toolkit handing them to a window. A test turns it
// on for its keys with a TecladoDoServidor; tecla(), digitar() and CaixasNaTela then type there.
namespace servidor {

inline bool& ligado() {
    static bool sim = false;
    return sim;
}

// Counts the presses and releases of keys other than modifiers that reach the program's windows:
// a key typed on the server has been handled once its release has come, or once the window its
// press went to is gone (a box its press answered: on a busy machine the release may come only
// after the box is gone, and then to none of the program's windows).
class Soltas : public QObject {
  public:
    int n = 0;
    int pressoes = 0;
    QPointer<QWindow> pressionada; // the window the last press went to
    int botoes = 0;                // releases of a mouse button

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease && o->isWindowType()) ++botoes;
        if ((e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) && o->isWindowType()) {
            const auto* k = static_cast<QKeyEvent*>(e);
            if (k->isAutoRepeat() || (k->key() >= Qt::Key_Shift && k->key() <= Qt::Key_ScrollLock))
                return false;
            if (e->type() == QEvent::KeyRelease) {
                ++n;
            } else {
                ++pressoes;
                pressionada = static_cast<QWindow*>(o);
            }
        }
        return false;
    }
};

inline Soltas& soltas() {
    static Soltas* s = [] {
        auto* f = new Soltas;
        qApp->installEventFilter(f);
        return f;
    }();
    return *s;
}

inline QString nome(Qt::Key k) {
    switch (k) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return QStringLiteral("Tab");
    case Qt::Key_Return:
        return QStringLiteral("Return");
    case Qt::Key_Enter:
        return QStringLiteral("KP_Enter");
    case Qt::Key_Escape:
        return QStringLiteral("Escape");
    case Qt::Key_Space:
        return QStringLiteral("space");
    case Qt::Key_Backspace:
        return QStringLiteral("BackSpace");
    case Qt::Key_Delete:
        return QStringLiteral("Delete");
    case Qt::Key_Up:
        return QStringLiteral("Up");
    case Qt::Key_Down:
        return QStringLiteral("Down");
    case Qt::Key_Left:
        return QStringLiteral("Left");
    case Qt::Key_Right:
        return QStringLiteral("Right");
    case Qt::Key_Home:
        return QStringLiteral("Home");
    case Qt::Key_End:
        return QStringLiteral("End");
    default:
        break;
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return QStringLiteral("F%1").arg(k - Qt::Key_F1 + 1);
    if (k >= Qt::Key_A && k <= Qt::Key_Z) return QString(QChar(k)).toLower();
    if (k >= Qt::Key_0 && k <= Qt::Key_9) return QString(QChar(k));
    ADD_FAILURE() << "no name on the server's keyboard for key " << k;
    return {};
}

// The window keys typed now for `janela` go to: a box up over it (an application-modal window)
// takes them.
inline QWidget* alvo(QWidget* janela) {
    if (QWidget* m = QApplication::activeModalWidget(); m && m->isVisible()) return m;
    return janela->window();
}

// Runs xdotool with `args` (no shell) once `para` holds the input focus, then waits until the
// program has had the key's release, or its press where that closed the window it went to.
inline void enviar(const QStringList& args, const QWidget* para) {
    ASSERT_TRUE(esperarFoco(para)) << "xdotool " << args.join(' ').toStdString() << " not typed";
    const Soltas& s = soltas();
    const int antes = s.n, pressoesAntes = s.pressoes;
    const int rc = QProcess::execute(QStringLiteral("xdotool"), args);
    ASSERT_EQ(rc, 0) << "xdotool " << args.join(' ').toStdString();
    // A deadline for the event only: the key is there once its release has been handled.
    const auto recebida = [&] {
        return s.n > antes || (s.pressoes > pressoesAntes && (!s.pressionada || !s.pressionada->isVisible()));
    };
    EXPECT_TRUE(QTest::qWaitFor(recebida, prazo(10000)))
        << "the program never had the key: xdotool " << args.join(' ').toStdString();
    eventos();
}

// A click of the server's mouse in the middle of `w`: the window system sends the press and the
// release to whatever window is under the pointer there. Waits until the program has had the
// release, or a box has come up.
inline void clicar(QWidget* w) {
    aposAtivacaoDevida();
    const QPoint p = w->mapToGlobal(w->rect().center());
    const int antes = soltas().botoes;
    const QStringList args{QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(p.x()),
                           QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1")};
    const int rc = QProcess::execute(QStringLiteral("xdotool"), args);
    ASSERT_EQ(rc, 0) << "xdotool " << args.join(' ').toStdString();
    // A box the press brought up takes the release.
    const int caixas = ui::boxesShown();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return soltas().botoes > antes || ui::boxesShown() != caixas; }, prazo(10000)))
        << "the program never had the click on " << w->objectName().toStdString();
    eventos();
}

// The key typed on the server's keyboard for the window `para`.
inline void tecla(Qt::Key k, Qt::KeyboardModifiers mods, const QWidget* para) {
    QString combinacao;
    if (mods & Qt::ControlModifier) combinacao += QLatin1String("ctrl+");
    if (mods & Qt::AltModifier) combinacao += QLatin1String("alt+");
    if ((mods & Qt::ShiftModifier) || k == Qt::Key_Backtab) combinacao += QLatin1String("shift+");
    enviar({QStringLiteral("key"), combinacao + nome(k)}, para);
}

} // namespace servidor

// While one lives, keys are typed on the X server's keyboard.
struct TecladoDoServidor {
    TecladoDoServidor() {
        servidor::soltas();
        servidor::ligado() = true;
    }
    ~TecladoDoServidor() { servidor::ligado() = false; }
    TecladoDoServidor(const TecladoDoServidor&) = delete;
    TecladoDoServidor& operator=(const TecladoDoServidor&) = delete;
};

inline void tecla(QWidget* janela, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    if (servidor::ligado()) return servidor::tecla(k, mods, servidor::alvo(janela));
    QTest::keyClick(nativa(janela), k, mods);
    eventos();
}

// A button pressed by its access key acts a moment after the key, once its press is drawn: waits
// until the key has been handled and no button shows itself pressed any more (what the press did,
// boxes included, is done; see testsupport::aposPressao()).
inline void aposTeclaDeAcesso() {
    emDia();
    testsupport::aposPressao();
    eventos();
}

// Types `texto` key by key into whatever control holds the focus.
inline void digitar(QWidget* janela, const QString& texto) {
    if (servidor::ligado()) {
        for (const QChar c : texto)
            servidor::enviar({QStringLiteral("type"), QString(c)}, servidor::alvo(janela));
        return;
    }
    for (const QChar c : texto)
        QTest::keyClick(nativa(janela), c.toLatin1());
    eventos();
}

inline QPoint naJanela(const QWidget* w, QPoint p) {
    return w->mapTo(w->window(), p);
}

inline void clicar(QWidget* w) {
    aposAtivacaoDevida();
    QTest::mouseClick(nativa(w), Qt::LeftButton, {}, naJanela(w, w->rect().center()));
    eventos();
}

// The middle of a list's entry, brought into view first.
inline QPoint entrada(ui::ListBox* lista, const QString& texto) {
    aposAtivacaoDevida();
    QList<int> achados;
    for (int i = 0; i < lista->ListCount(); ++i)
        if (lista->List(i) == texto) achados << i;
    EXPECT_EQ(achados.size(), 1) << texto.toStdString();
    if (achados.isEmpty()) return {};
    lista->scrollTo(lista->Entries().index(achados.first()));
    return naJanela(lista->viewport(), lista->visualItemRect(lista->item(achados.first())).center());
}

inline void clicarEntrada(ui::ListBox* lista, const QString& texto) {
    QTest::mouseClick(nativa(lista), Qt::LeftButton, {}, entrada(lista, texto));
    eventos();
}

inline void clicarDuasVezes(ui::ListBox* lista, const QString& texto) {
    QTest::mouseDClick(nativa(lista), Qt::LeftButton, {}, entrada(lista, texto));
    eventos();
}

// Walks from the chooser through its buttons, clicked (each in the window then active), to the
// window `nome`; null (the test failed) where a button is missing or disabled or another window
// comes.
inline ui::Form* chegar(const QStringList& passos, const QString& nome) {
    for (const QString& passo : passos) {
        ui::Form* f = ui::Forms::activeChild();
        EXPECT_NE(f, nullptr) << "no window before " << passo.toStdString();
        if (!f) return nullptr;
        QAbstractButton* b = testsupport::botao(f, passo);
        EXPECT_TRUE(b && b->isEnabled()) << f->formName().toStdString() << " " << passo.toStdString();
        if (!b || !b->isEnabled()) return nullptr;
        clicar(b);
    }
    ui::Form* janela = ui::Forms::activeChild();
    EXPECT_TRUE(janela && janela->formName() == nome)
        << "active: " << (janela ? janela->formName().toStdString() : "none");
    return janela && janela->formName() == nome ? janela : nullptr;
}

inline QString focado() {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
}

} // namespace tela

#include "platform/msgbox.h"

#include <QMessageBox>
#include <QTimer>

namespace tela {

// A handler that records the text of every box asked of it and answers OK (an input box: nothing).
class CaixasGravadas : public ui::MsgBoxHandler {
  public:
    // The text of every box shown or asked so far.
    QStringList textos;

    int msgBox(const QString& prompt, int, const QString&) override {
        textos << prompt;
        return ui::vbOK;
    }
    QString inputBox(const QString& prompt, const QString&, const QString&) override {
        textos << prompt;
        return QString();
    }
};

// The program's own message boxes, shown on the screen and answered with the keyboard as a user
// answers them: each box that comes up is recorded and gets the next key of `teclas` (Enter once
// they run out: Não to a question, Enter to the rest). A box that keeps coming back is answered `limite`
// times; the boxes after that are recorded without being shown, so that a test of a loop of boxes ends.
class CaixasNaTela : public CaixasGravadas {
  public:
    explicit CaixasNaTela(QList<Qt::Key> teclas = {}, int limite = 6)
        : teclas_(std::move(teclas)), limite_(limite) {
        anterior_ = ui::setMsgBoxHandler(nullptr);
        relogio_.setInterval(20);
        QObject::connect(&relogio_, &QTimer::timeout, [this] { responder(); });
        relogio_.start();
    }
    ~CaixasNaTela() override {
        relogio_.stop();
        ui::setMsgBoxHandler(anterior_);
    }
    CaixasNaTela(const CaixasNaTela&) = delete;
    CaixasNaTela& operator=(const CaixasNaTela&) = delete;


  private:
    void responder() {
        auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!caixa || caixa == respondida_ || !caixa->isActiveWindow()) return;
        // Keys on the server's keyboard go where the window manager has put the focus.
        if (servidor::ligado() && !comFoco(caixa)) return;
        // A user reads the box before answering it.
        if (caixa != lida_) {
            lida_ = caixa;
            leitura_ = 0;
        }
        if (++leitura_ < 15) return;
        respondida_ = caixa;
        textos << caixa->text();
        // Past the limit the boxes no longer come on the screen.
        if (textos.size() >= limite_) ui::setMsgBoxHandler(this);
        // Without a key given: Não to a question, Enter to the rest.
        const bool pergunta = caixa->button(QMessageBox::No) != nullptr;
        const Qt::Key k = !teclas_.isEmpty() ? teclas_.takeFirst() : pergunta ? Qt::Key_N : Qt::Key_Return;
        if (servidor::ligado())
            servidor::tecla(k, Qt::NoModifier, caixa);
        else
            QTest::keyClick(caixa->windowHandle(), k);
    }
    QList<Qt::Key> teclas_;
    int limite_;
    QPointer<QMessageBox> respondida_, lida_;
    int leitura_ = 0;
    QTimer relogio_;
    ui::MsgBoxHandler* anterior_ = nullptr;
};

} // namespace tela
