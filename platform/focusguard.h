#pragma once
// The application-wide focus guard: the legacy field events around a move of the focus.
//
// When the focus moves from a registered field to another control of the same window:
//   1. the field's Validate runs; returning false keeps the focus in the field: it is put back at
//      once and the mouse press that moved it is dropped (no click reaches the other control);
//   2. then the field's LostFocus runs;
//   3. then the new field's GotFocus.
// A control with CausesValidation false (a window's Cancelar, which discards what was typed) is
// no field to leave for: the focus only passes through it, and none of these events run. The
// field's Validate and LostFocus wait until the focus reaches a control that causes validation
// (they then run as on a move from the field to it); back in the field, nothing ran. A press of
// that control (its click, its access key, Escape on a Cancel button) drops them: the window's
// Cancelar leaves it without checking or keeping anything of the field.
// A message box shown by the Validate or the LostFocus of the move takes the mouse press that
// moved the focus, as it does on the screen: the press is dropped as for a refusal.
// Focus lost to a message box, a popup or another window runs nothing: the field is still the
// window's focus when it comes back. Handlers run one at a time: focus moves made by a handler
// (a message box, a SetFocus) set off no further events. When the Validate or LostFocus of the
// field left leads the focus elsewhere, the control the user moved to by the keyboard (Tab, Enter,
// an access key) only saw the focus pass: it gets no GotFocus and owes no check. A click wins over
// that lead: the focus goes back to the control clicked, which gets its GotFocus as on any move,
// and the control led to only saw the focus pass. A lead that refuses (back into the field left,
// or after a box, which takes the click) still holds the focus where it led.
//
// A refusal (a Validate that keeps the focus, or a LostFocus that shows a box and puts the focus
// back in its field) holds the focus in its field until the user's next key or click in that
// window: the focus that the window gets back after the box on another control, or that a Tab or
// a pick list the user did not press moves (a sub-window passing the focus on as a Tab that
// reached it once did), goes back to the field without events, so the refusal shows once.
// SetFocus from code still moves it.
//
// Keys go only to a control that is visible and enabled. When the control that holds the focus of
// a window (or a container of it) is hidden or disabled, the window's focus moves on, without
// events, to the next control of that window that can take it (the window itself when none can),
// also while a box or another window is in front; a key that still reaches a hidden or disabled
// control goes to the control the focus moved to.
//
// A window's first showing (ui::Form) runs Load, then Activate, then the GotFocus of the control
// that has the focus: until the window's first Activate has run, focus moves inside it (a SetFocus
// of its Load or Activate, the focus the window takes as it shows) run no field events; the
// field that has the focus then gets its GotFocus once, as if the focus had just come to it.
// A field the user typed in before that Activate and that the focus left meanwhile still owes
// its check: it runs at the next move of the focus in the window, or at a button's press, before
// any other; a refusal puts the focus back in that field and holds it there.
//
// A button pressed by keyboard (an access key, Enter on a Default button, Escape on a Cancel
// button) acts only where a click would: CommandButton moves the focus to itself first, so the
// field left runs its Validate and LostFocus as on a click, and drops the press where a click's
// would be (a refusal, a box shown). Buttons then call runPendingValidation() before acting, for
// a press from code or a check still owed (the field a LostFocus led the focus to).
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <initializer_list>

namespace ui {

class FocusGuard : public QObject {
    Q_OBJECT
  public:
    using Validate = std::function<bool()>; // true = the focus may leave
    using Handler = std::function<void()>;

    static FocusGuard& instance();

    // Registers the events of a field (any of them may be empty). Registering again replaces
    // them; the registration ends when the widget is destroyed. A widget inside the field (the
    // editor of a combo box) counts as the field.
    void registerField(QWidget* field, Validate validate, Handler lostFocus = {}, Handler gotFocus = {});
    void setValidate(QWidget* field, Validate validate);
    void setLostFocus(QWidget* field, Handler lostFocus);
    void setGotFocus(QWidget* field, Handler gotFocus);
    void unregisterField(QWidget* field);

    // The first Activate of `window` has run: the field that has its focus gets its GotFocus
    // (when the focus has not come to the window yet, its coming runs it).
    void firstActivated(QWidget* window);

    // A press of `control`, which causes no validation: the checks its window owes are dropped;
    // a field the focus passed from to it is left without its Validate and LostFocus. Where the
    // focus is still in the field (Escape on a Cancel button), its check stays owed.
    void leaveUnchecked(QWidget* control);

    // Runs the owed check of the window of `context` (the active window when null): the field
    // that holds, or last held, the focus there. False when it keeps the focus (which it then
    // takes back). True when nothing is owed or the check passed; a passing check that moved the
    // focus out of its field is a move: the field's LostFocus runs, and the focus is followed.
    bool runPendingValidation(QWidget* context = nullptr);

    // A save checks again every field it stores, whatever moved the focus since: runs the
    // registered Validate of each field in order (a field with none passes). The first refusal,
    // which shows the field's own message, puts the focus back in that field without events and
    // holds it there as a refused move does; then false, and the save stores nothing.
    bool recheckFields(std::initializer_list<QWidget*> fields);

    // True once when the last focus move towards `target` was refused, or its Validate or
    // LostFocus showed a box (a button pressed by keyboard uses this to drop the press).
    bool consumeRefused(QWidget* target);
    // Whether a field handler is running now.
    bool busy() const { return busy_ > 0; }
    // The control the focus is moving to while the Validate or LostFocus of the field it leaves
    // runs (rules that let the focus go to some buttons only); otherwise the focused control.
    QWidget* receivingFocus() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    explicit FocusGuard(QObject* parent);
    struct Field {
        Validate validate;
        Handler lostFocus;
        Handler gotFocus;
    };
    struct Scope {
        QPointer<QWidget> focus;   // the window's focus as the legacy events saw it
        QPointer<QWidget> pending; // registered field whose check is owed
        QPointer<QWidget> held;    // refused field that keeps the focus until the user acts
        QPointer<QWidget> typed;   // field typed in before the window's first Activate
        QPointer<QWidget> early;   // that field, left before the Activate: its check is owed
    };
    void onFocusChanged(QWidget* old, QWidget* now);
    Field* entry(QWidget* field);
    QWidget* fieldOf(QWidget* w) const;
    QWidget* scopeOf(QWidget* w) const;
    Scope& scope(QWidget* scopeWidget);
    bool gone(QWidget* scopeWidget) const;
    bool validate(QWidget* field);
    void run(const Handler& h);
    void refuse(QWidget* target, QWidget* field);
    void hold(QWidget* scopeWidget, QWidget* field);
    // Runs the check owed by a field left before the window's first Activate; false when it
    // refuses (the focus is then back in that field, held).
    bool runEarly(QWidget* scopeWidget);
    // Moves the focus of a window whose focus control `lost` can no longer take keys.
    QWidget* moveOnFrom(QWidget* lost);
    void settle(QWidget* changed);

    QHash<QWidget*, Field> fields_;
    QHash<QWidget*, Scope> scopes_;
    QPointer<QWidget> refused_;
    QPointer<QWidget> receiving_; // set while a move's Validate and LostFocus run
    QPointer<QWidget> focusIn_;   // the control that got the focus last, and why
    Qt::FocusReason focusInReason_ = Qt::OtherFocusReason;
    int busy_ = 0;
};

// Shortcut for FocusGuard::instance().runPendingValidation(context).
bool runPendingValidation(QWidget* context = nullptr);
// Shortcut for FocusGuard::instance().recheckFields(fields).
bool recheckFields(std::initializer_list<QWidget*> fields);
// CausesValidation of any control (true unless set false).
void setCausesValidation(QWidget* w, bool on);
bool causesValidation(const QWidget* w);

} // namespace ui
