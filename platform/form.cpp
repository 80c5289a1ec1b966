#include "platform/form.h"
#include "platform/busywork.h"

#include "platform/accesskeys.h"
#include "platform/controls.h"
#include "platform/focusguard.h"
#include "platform/msgbox.h"
#include "platform/nestedloop.h"
#include "platform/twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <stdexcept>
#include <utility>

namespace ui {

namespace {
struct Registry {
    QMap<QString, Forms::Factory> factories;
    QList<Form*> forms; // loaded (or loading) instances, in load order
    QMap<Form*, bool> loadDone;
    QString mdiFrame;
    QPointer<Form> activeChild;    // the frame's active child
    QPointer<Form> activatedChild; // the child whose Activate ran for its current activation
    QPointer<Form> activeTop;
    QPointer<Form> pendingTop; // a top-level window shown offscreen, its Activate to run
    bool deliveryPosted = false;
    int exposeWaits = 0;
};

Registry& reg() {
    static Registry r;
    return r;
}

Form* findForm(const QString& name) {
    for (Form* f : reg().forms)
        if (f->objectName().compare(name, Qt::CaseInsensitive) == 0) return f;
    return nullptr;
}

bool isLoadedForm(Form* f) {
    return f && reg().forms.contains(f);
}

void deliverActivation();
void focusInside(Form* f);

// Activate runs once the show has been processed (the window is on screen), never inside
// Show(): a box that the handler asks appears over the window, not in place of it.
void postActivation() {
    Registry& r = reg();
    if (r.deliveryPosted || !QCoreApplication::instance()) return;
    r.deliveryPosted = true;
    ui::Adiar(QCoreApplication::instance(), deliverActivation);
}

// Whether the window that holds `f` is shown but not yet on screen (a real display maps it
// asynchronously).
bool waitingForExpose(Form* f) {
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) return false;
    QWidget* top = f->window();
    const QWindow* handle = top->windowHandle();
    return top->isVisible() && !top->isMinimized() && handle && !handle->isExposed();
}

void deliverActivation() {
    Registry& r = reg();
    r.deliveryPosted = false;
    Form* top = r.pendingTop;
    Form* child = r.activeChild;
    const bool childDue = child && child != r.activatedChild;
    for (Form* f : {top, childDue ? child : nullptr}) {
        // Give a real display a moment to map the window; never wait for ever.
        if (f && waitingForExpose(f) && r.exposeWaits < 50) {
            ++r.exposeWaits;
            r.deliveryPosted = true;
            QTimer::singleShot(10, QCoreApplication::instance(), [] {
                reg().deliveryPosted = false;
                postActivation();
            });
            return;
        }
    }
    r.exposeWaits = 0;
    r.pendingTop = nullptr;
    if (top && top != r.activeTop && isLoadedForm(top) && top->isVisible()) {
        r.activeTop = top;
        top->activate();
    }
    // The active child may have changed meanwhile (a box of the handler above): the one active
    // now is the one activated, only when it really changed.
    child = r.activeChild;
    if (child && child != r.activatedChild && isLoadedForm(child) && child->Visible()) {
        r.activatedChild = child;
        child->activate();
    }
    child = r.activeChild;
    if (child && isLoadedForm(child)) focusInside(child);
}

// A window shown in the frame takes the keyboard: the access keys of a child answer only while
// the focus is inside it. A child activated while no control has the focus (the window that had
// it was unloaded) gets it back on the control it last had, else on itself, without a control
// of its own taking it (a control entered runs its own handlers; an option button is chosen).
void focusInside(Form* f) {
    QMdiSubWindow* sub = f->subWindow();
    if (!sub || !sub->isVisible() || !f->isVisible() || QApplication::activeModalWidget()) return;
    if (QMdiArea* area = sub->mdiArea(); !area || area->activeSubWindow() != sub) return;
    // A control that has the focus keeps it, wherever it is: only no control at all, or the
    // frame's own parts (the child's border, the area), leave the keys without a window.
    const QWidget* focus = QApplication::focusWidget();
    if (focus &&
        (f->isAncestorOf(focus) || (focus != sub && !qobject_cast<const QMdiArea*>(focus) &&
                                    !qobject_cast<const QMdiSubWindow*>(focus) && !focus->isWindow())))
        return;
    QWidget* last = f->focusWidget();
    if (last && last != f && f->isAncestorOf(last) && last->isVisibleTo(f) && last->isEnabled())
        last->setFocus(Qt::ActiveWindowFocusReason);
    else
        f->setFocus(Qt::ActiveWindowFocusReason);
}

void finishLoad(Form* f) {
    Registry& r = reg();
    if (r.loadDone.value(f, false)) return;
    r.loadDone[f] = true;
    if (f->isMdiChild()) {
        if (auto* host = dynamic_cast<MdiHost*>(findForm(r.mdiFrame))) host->addChild(f);
    }
    f->Form_Load();
}
} // namespace

// ---------------------------------------------------------------- Form

QFont programFont() {
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setPointSize(8);
    return f;
}

void useProgramFont() {
    QApplication::setFont(programFont());
}

QWidget* programWindow(const QWidget* w) {
    for (QWidget* x = const_cast<QWidget*>(w); x; x = x->parentWidget())
        if (x->inherits("ui::Form") || x->isWindow()) return x;
    return nullptr;
}

Form::Form(const QString& name, bool mdiChild) : QWidget(nullptr), mdiChild_(mdiChild) {
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose, false);
    installAccessKeys();
    // The focus guard follows the focus from the first window on: a window whose focus it never
    // saw could not give the focus of a control later hidden or disabled to the next one.
    FocusGuard::instance();
}

Form::~Form() {
    Forms::forget(this);
}

NoSuchProcedure::NoSuchProcedure(const QString& window, const QString& procedure)
    : vtq::Error(
          kNumber,
          QStringLiteral("Object doesn't support this property or method: %1.%2").arg(window, procedure),
          QStringLiteral("VTQ")) {}

vtq::Value Form::invoke(const QString& procedure, const QList<vtq::Value>&) {
    throw NoSuchProcedure(objectName(), procedure);
}

void Form::Show(int modal) {
    // A window unloaded (for instance by its own load) is not shown.
    if (unloading_) return;
    // A window's modality counts only from its show: set it first, and a window already on
    // screen is shown again to take it.
    const bool modalNow = modal == vbModal && !modalLoop_ && isWindow();
    if (modalNow && windowModality() != Qt::ApplicationModal) {
        if (isVisible()) hide();
        setWindowModality(Qt::ApplicationModal);
    }
    if (sub_) {
        // Showing a child shows its frame, as the legacy MDI parent did.
        if (Form* frame = findForm(reg().mdiFrame); frame && !frame->isVisible()) frame->Show();
        sub_->show();
        show();
        if (auto* area = sub_->mdiArea()) area->setActiveSubWindow(sub_);
        // The area keeps a hidden child as its active one; shown again, it is activated anew.
        if (reg().activeChild != this)
            if (auto* host = dynamic_cast<MdiHost*>(findForm(reg().mdiFrame))) host->childActivated(this);
    } else {
        if (isWindow() && !isVisible()) placeOnScreen(QApplication::activeWindow());
        show();
        raise();
        activateWindow();
        if (isWindow() && !mdiChild_ && reg().activeTop != this) {
            // Offscreen platforms never activate windows; the legacy Activate still runs.
            if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
                reg().pendingTop = this;
                postActivation();
            }
        }
    }
    if (modal == vbModal && !modalLoop_) {
        QEventLoop loop;
        modalLoop_ = &loop;
        QPointer<Form> self(this);
        execLoop(loop);
        if (self) {
            modalLoop_ = nullptr;
            setWindowModality(Qt::NonModal);
        }
    }
}

void Form::placeOnScreen(const QWidget* owner) {
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) return;
    if (owner == this || (owner && !owner->isVisible())) owner = nullptr;
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The window manager's frame (title bar, borders) is known only once a window shows: a window
    // not yet shown is given the frame of a window already on the screen (the owner, else the
    // active one), as the manager decorates them alike. pos() is the frame's top-left corner.
    const auto moldura = [](const QWidget* w) {
        const QRect f = w->frameGeometry(), g = w->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(),
                        f.bottom() - g.bottom());
    };
    QMargins borda;
    if (isVisible())
        borda = moldura(this);
    else if (const QWidget* modelo = owner ? owner : QApplication::activeWindow();
             modelo && modelo->isVisible())
        borda = moldura(modelo);
    QRect r(pos(), size().grownBy(borda));
    // The first time it shows, a window opens centred on the window that opened it, whatever place
    // code gave it before: such a place was meant for a screen on which the program's windows stood
    // elsewhere. Opened by no window, it is centred on the screen when it was given no place. Shown
    // again, it opens where it was.
    const bool centrar = owner ? !placed_ : !testAttribute(Qt::WA_Moved);
    placed_ = true;
    if (centrar) r.moveCenter(owner ? owner->frameGeometry().center() : area.center());
    // Wherever it was placed, it opens inside the screen's usable area, its top-left corner
    // first when it is larger than that area.
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() - r.width() + 1)));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() - r.height() + 1)));
    if (r.topLeft() != pos() || !testAttribute(Qt::WA_Moved)) move(r.topLeft());
}

void Form::Hide() {
    const bool wasActive = mdiChild_ && reg().activeChild == this;
    // Shown again, it is activated anew.
    if (reg().activatedChild == this) reg().activatedChild = nullptr;
    if (sub_) sub_->hide();
    hide();
    if (wasActive) activateNextChild();
    if (modalLoop_) modalLoop_->quit();
}

void Form::activateNextChild() {
    // As the legacy frame did, the most recently active child still shown takes over and its
    // Activate runs; while the frame itself closes, nothing is activated.
    Registry& r = reg();
    if (r.activeChild == this) r.activeChild = nullptr;
    if (!sub_ || frameUnloading()) return;
    QMdiArea* area = sub_->mdiArea();
    if (!area) return;
    const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        if (*it == sub_ || !(*it)->isVisible()) continue;
        area->setActiveSubWindow(*it);
        if (auto* host = dynamic_cast<MdiHost*>(findForm(r.mdiFrame)))
            host->childActivated(qobject_cast<Form*>((*it)->widget()));
        return;
    }
}

bool Form::Visible() const {
    return sub_ ? sub_->isVisible() : isVisible();
}

bool Form::Unload() {
    if (unloading_) return true;
    unloading_ = true;
    int cancel = 0;
    Form_QueryUnload(cancel);
    if (!cancel) Form_Unload(cancel);
    if (cancel) {
        unloading_ = false;
        return false;
    }
    if (modalLoop_) {
        modalLoop_->quit();
        modalLoop_ = nullptr;
    }
    const bool wasActive = mdiChild_ && reg().activeChild == this;
    unloaded_ = true;
    Forms::forget(this);
    hide();
    if (sub_) {
        sub_->hide();
        if (wasActive) activateNextChild();
    }
    // A handler of the window may be waiting inside a nested loop (a check's refusal, a question,
    // a modal window of its own, the print dialog) while the window is unloaded: it is destroyed
    // once no such loop runs, so that the handler comes back to a window that still exists, finds
    // it unloaded and stops there.
    const QPointer<QObject> gone = sub_ ? static_cast<QObject*>(sub_) : this;
    whenNoLoopWaits([gone] {
        if (gone) gone->deleteLater();
    });
    return true;
}

int Form::Left() const {
    return pxToTwips(sub_ ? sub_->x() : x());
}
int Form::Top() const {
    return pxToTwips(sub_ ? sub_->y() : y());
}
int Form::Width() const {
    return pxToTwips(sub_ ? sub_->width() : width());
}
int Form::Height() const {
    return pxToTwips(sub_ ? sub_->height() : height());
}

void Form::Move(int left, int top) {
    QWidget* w = sub_ ? static_cast<QWidget*>(sub_) : this;
    w->move(twipsToPx(left), twipsToPx(top));
}

void Form::Move(int left, int top, int width, int height) {
    QWidget* w = sub_ ? static_cast<QWidget*>(sub_) : this;
    w->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
}

void Form::centreChild(int topOffset) {
    QSize screen(1024, 768);
    if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->size();
    const int left = (pxToTwips(screen.width()) - Width()) / 2 - 30;
    const int top = (pxToTwips(screen.height()) - Height()) / 2 - topOffset;
    Move(std::max(0, left), std::max(0, top));
}

int Form::WindowState() const {
    const Qt::WindowStates s = sub_ ? sub_->windowState() : windowState();
    if (s & Qt::WindowMinimized) return vbMinimized;
    if (s & Qt::WindowMaximized) return vbMaximized;
    return vbNormal;
}

void Form::setWindowState(int state) {
    Qt::WindowStates s = state == vbMinimized   ? Qt::WindowMinimized
                         : state == vbMaximized ? Qt::WindowMaximized
                                                : Qt::WindowNoState;
    if (sub_)
        sub_->setWindowState(s);
    else
        QWidget::setWindowState(s);
}

void Form::activate() {
    const bool first = !activated_;
    QPointer<Form> self(this);
    Form_Activate();
    if (!first || !self || !isLoadedForm(this)) return;
    activated_ = true;
    FocusGuard::instance().firstActivated(this);
}

void Form::closeEvent(QCloseEvent* e) {
    if (unloading_) {
        e->accept();
        return;
    }
    // Closed through the window manager: unloaded as by code; the window unloads itself, so the
    // close event is not taken.
    e->ignore();
    const QString volta = returnOnClose_;
    if (!Unload() || volta.isEmpty()) return;
    // The frame is given back to the window this one took the place of, unless the frame itself
    // is going.
    if (!findForm(reg().mdiFrame) || frameUnloading()) return;
    try {
        Forms::get(volta)->Show();
    } catch (const std::exception& ex) {
        qWarning("%s could not be shown again: %s", qPrintable(volta), ex.what());
    }
}

bool Form::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && !mdiChild_ && isWindow()) {
        Registry& r = reg();
        if (r.activeTop != this) {
            r.activeTop = this;
            activate();
        }
    }
    return QWidget::event(e);
}

void Form::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Form_Resize();
}

namespace {
std::function<void(const QString&)>& helpHandler() {
    static std::function<void(const QString&)> h;
    return h;
}
} // namespace

void setHelpHandler(std::function<void(const QString&)> h) {
    helpHandler() = std::move(h);
}

void Form::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1 && helpHandler()) {
        helpHandler()(helpTopic_);
        return;
    }
    // Esc no Cancel button took leaves the window as its "Cancelar" does, also after a refusal,
    // which disables the "Fechar" a window may have made its Cancel button.
    if (e->key() == Qt::Key_Escape && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
        if (CommandButton* cancelar = discardButton(); cancelar && cancelar->isEnabled()) {
            cancelar->click();
            return;
        }
    QWidget::keyPressEvent(e);
}

namespace {
// The buttons of `form` itself (not of a window inside it) shown with the window.
QList<CommandButton*> ownButtons(const Form* form) {
    QList<CommandButton*> own;
    const auto buttons = form->findChildren<CommandButton*>();
    for (CommandButton* b : buttons)
        if (programWindow(b->parentWidget()) == form && b->isVisibleTo(form)) own << b;
    return own;
}

// A button's caption as the user reads it, the access-key mark left out.
QString caption(const CommandButton* b) {
    return QString(b->text()).remove(QLatin1Char('&'));
}
} // namespace

CommandButton* Form::discardButton() const {
    for (CommandButton* b : ownButtons(this))
        if (!b->CausesValidation() && caption(b) == QLatin1String("Cancelar")) return b;
    return nullptr;
}

void Form::fieldRefused() {
    CommandButton* cancelar = discardButton();
    if (!cancelar) return;
    cancelar->setEnabled(true);
    // "Fechar" checks the field before it leaves, as the window's Cancel button (the one Esc
    // presses: the registration's "Continuar" or "Fechar") does where it causes validation.
    for (CommandButton* b : ownButtons(this))
        if (b->CausesValidation() && (b->Cancel() || caption(b) == QLatin1String("Fechar")))
            b->setEnabled(false);
}

// ---------------------------------------------------------------- MdiHost

void MdiHost::childActivated(Form* child) {
    Registry& r = reg();
    if (!child || r.activeChild == child) return;
    if (!r.forms.contains(child) || child->unloading_) return; // unloading
    r.activeChild = child;
    postActivation();
}

bool Form::frameUnloading() {
    Form* frame = findForm(reg().mdiFrame);
    return frame && frame->unloading_;
}

// ---------------------------------------------------------------- Forms

void Forms::registerForm(const QString& name, Factory factory) {
    reg().factories[name.toLower()] = std::move(factory);
}
bool Forms::isRegistered(const QString& name) {
    return reg().factories.contains(name.toLower());
}
QStringList Forms::registeredNames() {
    return reg().factories.keys();
}
void Forms::setMdiFrame(const QString& name) {
    reg().mdiFrame = name;
}
QString Forms::mdiFrameName() {
    return reg().mdiFrame;
}

Form* Forms::get(const QString& name) {
    Registry& r = reg();
    if (Form* f = findForm(name)) {
        finishLoad(f);
        return f;
    }
    auto it = r.factories.find(name.toLower());
    if (it == r.factories.end()) throw std::runtime_error(("unknown window " + name).toStdString());
    Form* f = (*it)();
    f->setObjectName(name);
    r.forms.append(f);
    r.loadDone[f] = false;
    if (f->isMdiChild() && !r.mdiFrame.isEmpty() && !findForm(r.mdiFrame)) get(r.mdiFrame);
    if (findForm(name) == f) finishLoad(f);
    return f;
}

Form* Forms::loaded(const QString& name) {
    return findForm(name);
}

QStringList Forms::loadedNames() {
    QStringList n;
    for (Form* f : reg().forms)
        n << f->objectName();
    return n;
}

bool Forms::unload(const QString& name) {
    Form* f = findForm(name);
    return f ? f->Unload() : true;
}

void Forms::unloadAll() {
    while (!reg().forms.isEmpty()) {
        Form* f = reg().forms.last();
        if (!f->Unload()) forget(f);
    }
}

namespace {
// Whether a window of the program is open: a top-level window shown on the screen, other than a
// menu, a tip or a splash.
bool anyWindowOpen() {
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        switch (w->windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop:
            continue;
        default:
            return true;
        }
    }
    return false;
}

// While the program waits for its last window to close: every window hidden or closed has it look
// again, once the event loop has settled (a window hidden to be shown again is not a close).
class LastWindowWatch : public QObject {
  public:
    std::function<void()> end;

    void check() {
        queued_ = false;
        if (!end || anyWindowOpen()) return;
        const std::function<void()> f = std::exchange(end, nullptr);
        QCoreApplication::instance()->removeEventFilter(this);
        f();
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (end && !queued_ && (e->type() == QEvent::Hide || e->type() == QEvent::Close) &&
            o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
            queued_ = true;
            ui::Adiar(this, [this] { check(); });
        }
        return false;
    }

  private:
    bool queued_ = false;
};

LastWindowWatch& lastWindowWatch() {
    static auto* w = new LastWindowWatch;
    return *w;
}
} // namespace

void Forms::endWithLastWindow(std::function<void()> end) {
    LastWindowWatch& w = lastWindowWatch();
    QCoreApplication* app = QCoreApplication::instance();
    if (app) app->removeEventFilter(&w);
    w.end = std::move(end);
    if (!w.end) return;
    if (!anyWindowOpen()) {
        w.check();
        return;
    }
    if (app) app->installEventFilter(&w);
}

Form* Forms::activeChild() {
    return reg().activeChild;
}

void Forms::forget(Form* f) {
    Registry& r = reg();
    r.forms.removeAll(f);
    r.loadDone.remove(f);
    if (r.activeChild == f) r.activeChild = nullptr;
    if (r.activatedChild == f) r.activatedChild = nullptr;
    if (r.activeTop == f) r.activeTop = nullptr;
    if (r.pendingTop == f) r.pendingTop = nullptr;
}

bool Forms::activationPending() {
    return reg().deliveryPosted;
}

} // namespace ui
