#include "platform/focusguard.h"
#include "platform/busywork.h"

#include "platform/form.h"
#include "platform/msgbox.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <exception>

namespace ui {

namespace {
const char* const kCausesValidation = "vtqCausesValidation";

// Drops the mouse press (and its release) that tried to move the focus out of a field whose
// check refused: the control clicked must not act on it.
class PressDropper : public QObject {
  public:
    explicit PressDropper(QWidget* target) : QObject(qApp), target_(target) {
        qApp->installEventFilter(this);
        // A refusal not caused by the mouse (Tab, an access key) has no press to drop.
        ui::Adiar(this, [this] {
            if (!pressDropped_) finish();
        });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick &&
            t != QEvent::MouseButtonRelease)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || !target_ || !(w == target_ || target_->isAncestorOf(w))) return false;
        if (t == QEvent::MouseButtonRelease) {
            if (!pressDropped_) return false;
            finish();
            return true;
        }
        pressDropped_ = true;
        // A box on the screen took the release while it was up (the button is up already): no
        // release is coming, and the next press is the user's next click.
        if (!(QGuiApplication::mouseButtons() & static_cast<QMouseEvent*>(e)->button())) finish();
        return true;
    }

  private:
    void finish() {
        qApp->removeEventFilter(this);
        target_ = nullptr;
        deleteLater();
    }
    QPointer<QWidget> target_;
    bool pressDropped_ = false;
};

struct Busy {
    explicit Busy(int& n) : n_(n) { ++n_; }
    ~Busy() { --n_; }
    int& n_;
};

bool usable(const QWidget* w) {
    return w && w->isVisible() && w->isEnabled();
}
} // namespace

FocusGuard::FocusGuard(QObject* parent) : QObject(parent) {
    connect(qApp, &QApplication::focusChanged, this, &FocusGuard::onFocusChanged);
    qApp->installEventFilter(this);
}

FocusGuard& FocusGuard::instance() {
    static QPointer<FocusGuard> guard;
    if (!guard) guard = new FocusGuard(qApp);
    return *guard;
}

FocusGuard::Field* FocusGuard::entry(QWidget* field) {
    auto it = fields_.find(field);
    return it == fields_.end() ? nullptr : &it.value();
}

void FocusGuard::registerField(QWidget* field, Validate validate, Handler lostFocus, Handler gotFocus) {
    if (!field) return;
    if (!fields_.contains(field))
        connect(field, &QObject::destroyed, this, [this, field] { fields_.remove(field); });
    fields_[field] = Field{std::move(validate), std::move(lostFocus), std::move(gotFocus)};
}

void FocusGuard::setValidate(QWidget* field, Validate validate) {
    if (!entry(field)) registerField(field, {});
    entry(field)->validate = std::move(validate);
}

void FocusGuard::setLostFocus(QWidget* field, Handler lostFocus) {
    if (!entry(field)) registerField(field, {});
    entry(field)->lostFocus = std::move(lostFocus);
}

void FocusGuard::setGotFocus(QWidget* field, Handler gotFocus) {
    if (!entry(field)) registerField(field, {});
    entry(field)->gotFocus = std::move(gotFocus);
}

void FocusGuard::unregisterField(QWidget* field) {
    if (!fields_.remove(field)) return;
    disconnect(field, &QObject::destroyed, this, nullptr);
}

QWidget* FocusGuard::fieldOf(QWidget* w) const {
    for (QWidget* x = w; x; x = x->parentWidget()) {
        if (fields_.contains(x)) return x;
        if (x->isWindow() || x->inherits("ui::Form")) break;
    }
    return nullptr;
}

// The window whose focus the legacy events follow: the program's window (also inside the data-
// entry frame), or any other top-level window (a message box, a popup).
QWidget* FocusGuard::scopeOf(QWidget* w) const {
    return programWindow(w);
}

// Whether the window of a check that waited on a box, or let events in, went meanwhile: destroyed,
// or unloaded and waiting to be. The check then stops there and touches nothing of it.
bool FocusGuard::gone(QWidget* scopeWidget) const {
    if (!scopes_.contains(scopeWidget)) return true;
    return Form::wasUnloaded(scopeWidget);
}

FocusGuard::Scope& FocusGuard::scope(QWidget* scopeWidget) {
    if (!scopes_.contains(scopeWidget))
        connect(scopeWidget, &QObject::destroyed, this, [this, scopeWidget] { scopes_.remove(scopeWidget); });
    return scopes_[scopeWidget];
}

// A field handler must trap its own errors (an exception cannot travel through Qt's event
// dispatch); one that escapes is reported and the move goes on.
bool FocusGuard::validate(QWidget* field) {
    Field* f = entry(field);
    if (!f || !f->validate) return true;
    const Validate check = f->validate;
    Busy busy(busy_);
    try {
        return check();
    } catch (const std::exception& e) {
        qWarning("Validate of %s raised: %s", qPrintable(field->objectName()), e.what());
    } catch (...) {
        qWarning("Validate of %s raised", qPrintable(field->objectName()));
    }
    return true;
}

void FocusGuard::run(const Handler& h) {
    if (!h) return;
    const Handler call = h;
    Busy busy(busy_);
    try {
        call();
    } catch (const std::exception& e) {
        qWarning("Focus handler raised: %s", e.what());
    } catch (...) {
        qWarning("Focus handler raised");
    }
}

void FocusGuard::refuse(QWidget* target, QWidget* field) {
    refused_ = target;
    {
        Busy busy(busy_);
        field->setFocus(Qt::OtherFocusReason);
    }
    hold(scopeOf(field), field);
    if (target) new PressDropper(target);
}

void FocusGuard::hold(QWidget* scopeWidget, QWidget* field) {
    if (scopes_.contains(scopeWidget)) scope(scopeWidget).held = field;
    // Every refusal comes here: the window is told, so that its Cancelar can drop the value.
    if (auto* form = qobject_cast<Form*>(scopeWidget); form && field && !form->wasUnloaded())
        run([form] { form->fieldRefused(); });
}

// The next control of the window of `lost` that can take the focus, in the Tab order (the window
// itself when none can), takes it without events. Nothing moves while the window itself is
// hidden: the frame that holds it decides where the focus goes.
QWidget* FocusGuard::moveOnFrom(QWidget* lost) {
    QWidget* sw = scopeOf(lost);
    if (!sw || sw == lost || !usable(sw)) return nullptr;
    QWidget* target = sw;
    for (QWidget* w = lost->nextInFocusChain(); w && w != lost; w = w->nextInFocusChain()) {
        if (sw->isAncestorOf(w) && scopeOf(w) == sw && usable(w) && (w->focusPolicy() & Qt::TabFocus)) {
            target = w;
            break;
        }
    }
    {
        Busy busy(busy_);
        target->setFocus(Qt::OtherFocusReason);
    }
    scope(sw).focus = target;
    if (QWidget* f = fieldOf(target)) scope(sw).pending = f;
    return target;
}

// A control hidden or disabled (itself or a container of it): when it held its window's focus,
// whether that window is in front or not, the focus moves on. Qt clears the focus of a control
// disabled with its container: the focus the events last saw in that window is taken then.
void FocusGuard::settle(QWidget* changed) {
    QWidget* top = changed->window();
    if (!top || !top->isVisible()) return;
    QWidget* fw = top->focusWidget();
    if (!fw && !changed->isEnabled()) {
        for (auto it = scopes_.cbegin(); it != scopes_.cend() && !fw; ++it) {
            QWidget* f = it.value().focus;
            if (f && f->window() == top && (f == changed || changed->isAncestorOf(f))) fw = f;
        }
    }
    if (!fw || fw->isWindow() || usable(fw)) return;
    moveOnFrom(fw);
}

bool FocusGuard::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // The user's own key or click in a window ends the hold of its refused field.
        if (auto* window = qobject_cast<QWindow*>(watched)) {
            for (auto it = scopes_.begin(); it != scopes_.end(); ++it)
                if (it.value().held && it.key()->window()->windowHandle() == window)
                    it.value().held = nullptr;
        } else if (auto* w = qobject_cast<QWidget*>(watched)) {
            for (auto it = scopes_.begin(); it != scopes_.end(); ++it)
                if (it.value().held && it.key()->window() == w->window()) it.value().held = nullptr;
            // A key typed in a field before its window's first Activate: the field owes its check.
            if (e->type() == QEvent::KeyPress && !w->isWindow())
                if (QWidget* field = fieldOf(w))
                    if (auto* form = qobject_cast<Form*>(scopeOf(field)); form && form->beforeFirstActivate())
                        scope(form).typed = field;
        }
        [[fallthrough]];
    case QEvent::KeyRelease:
        // A key that reaches a hidden or disabled control goes to the control the focus moves to.
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
            if (auto* w = qobject_cast<QWidget*>(watched);
                w && !w->isWindow() && !usable(w) && w->hasFocus()) {
                QWidget* to = moveOnFrom(w);
                if (to && to != w && usable(to)) QCoreApplication::sendEvent(to, e);
                return true;
            }
        break;
    case QEvent::FocusIn:
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            focusIn_ = w;
            focusInReason_ = static_cast<QFocusEvent*>(e)->reason();
        }
        break;
    case QEvent::Hide:
        if (auto* w = qobject_cast<QWidget*>(watched); w && !w->isWindow() && !e->spontaneous()) settle(w);
        break;
    case QEvent::EnabledChange:
        if (auto* w = qobject_cast<QWidget*>(watched); w && !w->isEnabled()) settle(w);
        break;
    case QEvent::WindowActivate:
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow()) settle(w);
        break;
    default:
        break;
    }
    return false;
}

void FocusGuard::onFocusChanged(QWidget* /*old*/, QWidget* now) {
    if (busy_ || !now) return;
    QWidget* sw = scopeOf(now);
    // Why the focus came: the handlers of the move may move it again before they are done.
    const Qt::FocusReason why = focusIn_ == now ? focusInReason_ : Qt::OtherFocusReason;
    // A refused field keeps the focus until the user acts in its window: the focus given back after
    // the box, or moved by a Tab or a pick list the user did not press, returns to it without
    // events.
    if (scopes_.contains(sw)) {
        const QPointer<QWidget> held = scope(sw).held;
        const bool notByUser = why == Qt::ActiveWindowFocusReason || why == Qt::TabFocusReason ||
                               why == Qt::BacktabFocusReason || why == Qt::PopupFocusReason;
        if (held && (!usable(held) || now == held || fieldOf(now) == held)) {
            if (!usable(held)) scope(sw).held = nullptr;
        } else if (held && notByUser) {
            Busy busy(busy_);
            held->setFocus(Qt::OtherFocusReason);
            scope(sw).focus = held;
            return;
        }
    }
    refused_ = nullptr;
    QWidget* prev = scope(sw).focus;
    QWidget* newField = fieldOf(now);
    const auto* form = qobject_cast<const Form*>(sw);
    const bool placing = form && form->beforeFirstActivate();
    // The focus on a control that causes no validation (a Cancelar) only passes there: the field
    // it came from is not left yet as its events see it. Its Validate and LostFocus wait for the
    // focus to reach a control that causes validation; back in the field, nothing ran; a press of
    // the control drops them (leaveUnchecked).
    if (!placing && prev && prev != now) {
        QWidget* left = fieldOf(prev);
        if (left && left != newField && !causesValidation(newField ? newField : now)) return;
    }
    scope(sw).focus = now;
    if (prev == now) return; // back from a message box or another window: nothing happened here

    // A window before its first Activate: the focus is only placed; the field it ends on owes its
    // check once left, and gets its GotFocus after the Activate.
    if (placing) {
        Scope& s = scope(sw);
        // A field typed in and left now keeps its check owed past the Activate.
        if (s.typed && newField != s.typed && prev && fieldOf(prev) == s.typed) s.early = s.typed;
        if (newField && newField == s.early) s.early = nullptr;
        s.pending = newField;
        return;
    }
    QWidget* prevField = prev ? fieldOf(prev) : nullptr;
    if (prevField && prevField == newField) return; // a move inside one field
    struct Receiving {
        QPointer<QWidget>& slot;
        ~Receiving() { slot = nullptr; }
    } receiving{receiving_};
    receiving_ = now;
    const QPointer<QWidget> target = now;
    const int boxes = boxesShown();

    // 0. The check owed by a field typed in and left before the window's first Activate.
    if (QPointer<QWidget> early = scope(sw).early; early && causesValidation(newField ? newField : now)) {
        scope(sw).early = nullptr;
        if (early != newField && usable(early) && !validate(early)) {
            if (gone(sw) || !early) return;
            scope(sw).focus = early;
            scope(sw).pending = early;
            refuse(now, early);
            return;
        }
        if (gone(sw)) return;
    }
    // 1. The check owed by the field last left, unless the new control defers it.
    QPointer<QWidget> pending = scope(sw).pending;
    if (pending && pending != newField && pending->isEnabled() && pending->isVisible() &&
        causesValidation(newField ? newField : now)) {
        if (!validate(pending)) {
            if (gone(sw) || !pending) return;
            scope(sw).focus = pending;
            refuse(now, pending);
            return;
        }
        if (gone(sw)) return;
        scope(sw).pending = nullptr;
    }
    // 2. LostFocus of the field left; 3. GotFocus of the new one.
    QPointer<QWidget> guardedNew = newField;
    if (prevField && prevField != newField) run(entry(prevField) ? entry(prevField)->lostFocus : Handler());
    receiving_ = nullptr;
    if (gone(sw)) return;
    // A box shown by the check or the LostFocus takes the press that moved the focus, as a box on
    // the screen does: the control moved to does not act on it (nor on its access key). A
    // control that causes no validation (a Cancelar that leaves without checks) still acts.
    if (boxesShown() != boxes && target && causesValidation(guardedNew ? guardedNew.data() : target.data())) {
        refused_ = target;
        new PressDropper(target);
    }
    // A LostFocus that told a refusal and put the focus back in its field refused the move, also
    // where the window gets the focus back only once the box is gone (on the screen): the field is
    // then found as the window's own focus, and holds it.
    if (prevField && boxesShown() != boxes && scopes_.contains(sw)) {
        QWidget* back = QApplication::focusWidget();
        if (!back || scopeOf(back) != sw) back = sw->focusWidget();
        if (back && fieldOf(back) == prevField) hold(sw, prevField);
    }
    // A check or LostFocus that led the focus elsewhere (SetFocus) when the field was left by the
    // keyboard: the focus only passed through the control the user moved to, which gets no
    // GotFocus and owes no check; the control led to is followed, without further events.
    // A click wins over that lead: the focus goes back to the control clicked, which the move
    // then reaches as if nothing had led it on, unless the lead was a refusal (back into the
    // field checked, or a box shown, which takes the click) or the control clicked can no longer
    // take the focus.
    if (QWidget* fw = QApplication::focusWidget(); fw && fw != now && scopes_.contains(sw) &&
                                                   scopeOf(fw) == sw &&
                                                   (!guardedNew || fieldOf(fw) != guardedNew)) {
        QWidget* ledTo = fieldOf(fw);
        const bool refusal = ledTo && (ledTo == prevField || ledTo == pending);
        if (why == Qt::MouseFocusReason && !refusal && boxesShown() == boxes && target && usable(target) &&
            scopeOf(target) == sw) {
            {
                Busy busy(busy_);
                target->setFocus(Qt::MouseFocusReason);
            }
            scope(sw).focus = target;
        }
    }
    if (QWidget* fw = QApplication::focusWidget(); fw && fw != now && scopes_.contains(sw) &&
                                                   scopeOf(fw) == sw &&
                                                   (!guardedNew || fieldOf(fw) != guardedNew)) {
        scope(sw).focus = fw;
        scope(sw).pending = fieldOf(fw);
        // A LostFocus that told a refusal and put the focus back in its own field refused the
        // move: the field holds the focus as after a refused check, also against the focus the
        // window gives back after the box.
        if (prevField && boxesShown() != boxes && fieldOf(fw) == prevField) hold(sw, prevField);
        return;
    }
    if (guardedNew && scopes_.contains(sw)) {
        scope(sw).pending = guardedNew;
        if (Field* f = entry(guardedNew)) run(f->gotFocus);
        if (gone(sw)) return;
    }
    // A handler may have moved the focus (SetFocus): follow it without further events.
    QWidget* fw = QApplication::focusWidget();
    if (fw && fw != now && scopes_.contains(sw) && scopeOf(fw) == sw) {
        scope(sw).focus = fw;
        if (QWidget* f = fieldOf(fw)) scope(sw).pending = f;
    }
}

void FocusGuard::firstActivated(QWidget* window) {
    if (busy_ || !window || !scopes_.contains(window)) return;
    scope(window).typed = nullptr;
    QWidget* fw = QApplication::focusWidget();
    if (!fw || scopeOf(fw) != window) {
        // The focus comes later (a top-level window is activated before its control is focused,
        // a box of the Activate holds it): its coming is a move.
        scope(window).focus = nullptr;
        return;
    }
    scope(window).focus = fw;
    QWidget* field = fieldOf(fw);
    scope(window).pending = field;
    if (Field* f = field ? entry(field) : nullptr) run(f->gotFocus);
    // A handler may have moved the focus (SetFocus): follow it without further events.
    fw = QApplication::focusWidget();
    if (fw && scopes_.contains(window) && scopeOf(fw) == window) {
        scope(window).focus = fw;
        if (QWidget* f = fieldOf(fw)) scope(window).pending = f;
    }
}

bool FocusGuard::runPendingValidation(QWidget* context) {
    if (busy_) return true;
    QWidget* ctx = context ? context : QApplication::focusWidget();
    if (!ctx) ctx = QApplication::activeWindow();
    if (!ctx) return true;
    QWidget* sw = scopeOf(ctx);
    if (!scopes_.contains(sw)) return true;
    if (!runEarly(sw)) return false;
    if (!scopes_.contains(sw)) return true;
    QPointer<QWidget> pending = scopes_.value(sw).pending;
    if (!pending || !pending->isEnabled() || !pending->isVisible()) return true;
    const bool passed = validate(pending);
    // A window gone while its check waited on a box: the press that asked for it is dropped.
    if (gone(sw)) return false;
    if (passed) {
        // A check that led the focus on (SetFocus) has left its field, as on a move: the field's
        // LostFocus runs and the focus is followed without further events, so the check passed
        // is not owed again when the focus leaves the control it went to.
        QWidget* fw = QApplication::focusWidget();
        if (pending && fw && scopeOf(fw) == sw && fieldOf(fw) != pending) {
            if (Field* f = entry(pending)) run(f->lostFocus);
            if (gone(sw)) return false;
            fw = QApplication::focusWidget();
            if (fw && scopes_.contains(sw) && scopeOf(fw) == sw) {
                scope(sw).focus = fw;
                scope(sw).pending = fieldOf(fw);
            }
        }
        return true;
    }
    if (pending) {
        {
            Busy busy(busy_);
            pending->setFocus(Qt::OtherFocusReason);
        }
        if (scopes_.contains(sw)) scope(sw).focus = pending;
        hold(sw, pending);
    }
    return false;
}

bool FocusGuard::runEarly(QWidget* scopeWidget) {
    QPointer<QWidget> early = scope(scopeWidget).early;
    scope(scopeWidget).early = nullptr;
    if (!early || !usable(early)) return true;
    const bool passed = validate(early);
    if (gone(scopeWidget)) return false;
    if (passed || !early) return true;
    {
        Busy busy(busy_);
        early->setFocus(Qt::OtherFocusReason);
    }
    scope(scopeWidget).focus = early;
    scope(scopeWidget).pending = early;
    hold(scopeWidget, early);
    return false;
}

bool FocusGuard::recheckFields(std::initializer_list<QWidget*> fields) {
    for (QWidget* field : fields) {
        if (!field) continue;
        QWidget* sw = scopeOf(field);
        const QPointer<QWidget> guarded = field;
        const bool passed = validate(field);
        // A window gone while a check waited on its box: the save stores nothing.
        if (!guarded) return false;
        if (Form::wasUnloaded(sw)) return false;
        if (passed) continue;
        {
            Busy busy(busy_);
            field->setFocus(Qt::OtherFocusReason);
        }
        if (scopes_.contains(sw)) {
            scope(sw).focus = field;
            scope(sw).pending = field;
        }
        hold(sw, field);
        return false;
    }
    return true;
}

void FocusGuard::leaveUnchecked(QWidget* control) {
    if (busy_ || !control) return;
    QWidget* sw = scopeOf(control);
    if (!scopes_.contains(sw)) return;
    Scope& s = scope(sw);
    s.early = nullptr;
    s.held = nullptr;
    QWidget* fw = QApplication::focusWidget();
    if (!fw || scopeOf(fw) != sw || fw == s.focus) return;
    // The focus passed to the control from a field: that field is left without its checks.
    s.focus = fw;
    s.pending = fieldOf(fw);
}

QWidget* FocusGuard::receivingFocus() const {
    return receiving_ ? receiving_.data() : QApplication::focusWidget();
}

bool FocusGuard::consumeRefused(QWidget* target) {
    if (!target || refused_ != target) return false;
    refused_ = nullptr;
    return true;
}

bool runPendingValidation(QWidget* context) {
    return FocusGuard::instance().runPendingValidation(context);
}

bool recheckFields(std::initializer_list<QWidget*> fields) {
    return FocusGuard::instance().recheckFields(fields);
}

void setCausesValidation(QWidget* w, bool on) {
    w->setProperty(kCausesValidation, on);
}

bool causesValidation(const QWidget* w) {
    const QVariant v = w->property(kCausesValidation);
    return !v.isValid() || v.toBool();
}

} // namespace ui
