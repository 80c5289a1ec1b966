#include "platform/accesskeys.h"

#include "platform/controls.h"
#include "platform/focusguard.h"
#include "platform/form.h"
#include "platform/msgbox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>

namespace ui {

namespace {

// The access key a key event asks for: Alt alone with a key; empty for any other key.
QKeySequence accessKeyOf(const QKeyEvent* e) {
    if ((e->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return {};
    const int k = e->key();
    if (k == 0 || k == Qt::Key_unknown || (k >= Qt::Key_Shift && k <= Qt::Key_ScrollLock)) return {};
    return QKeySequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(k)));
}

// The buttons of `window` itself (not of a window inside it) that own `key` and can be pressed.
QList<QAbstractButton*> ownersOf(QWidget* window, const QKeySequence& key) {
    QList<QAbstractButton*> owners;
    const auto buttons = window->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons)
        if (b->isVisible() && b->isEnabled() && programWindow(b) == window &&
            QKeySequence::mnemonic(b->text()) == key)
            owners << b;
    return owners;
}

// The one owner of the key pressed, as its access key presses it.
void press(QAbstractButton* b, const QKeySequence& key) {
    if (auto* c = qobject_cast<CommandButton*>(b)) {
        QShortcutEvent e(key, 0, false);
        QCoreApplication::sendEvent(c, &e);
        return;
    }
    // Another button acts where a click would: the focus moves to it first.
    if ((b->focusPolicy() & Qt::TabFocus) && !b->hasFocus()) {
        const QPointer<QAbstractButton> guard(b);
        b->setFocus(Qt::ShortcutFocusReason);
        if (!guard || FocusGuard::instance().consumeRefused(b)) return;
    }
    clickLater(b);
}

// How long a button pressed by its access key shows itself down before it clicks.
constexpr int kPressMs = 100;

bool usable(const QWidget* w) {
    return w && w->isVisible() && w->isEnabled();
}

// Several owners of the key in one window: the focus goes to the next one in the Tab order after
// the control that has it.
void focusNext(QWidget* window, const QList<QAbstractButton*>& owners) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* start = focus && (focus == window || window->isAncestorOf(focus)) ? focus : window;
    QAbstractButton* next = nullptr;
    int steps = 0;
    for (QWidget* x = start->nextInFocusChain(); x && x != start && steps < 10000 && !next;
         x = x->nextInFocusChain(), ++steps)
        for (QAbstractButton* b : owners)
            if (b == x) next = b;
    if (!next) next = owners.first();
    if (next->focusPolicy() != Qt::NoFocus) next->setFocus(Qt::ShortcutFocusReason);
    next->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

// Esc typed in a control of a window that has an enabled Cancel button or "Cancelar" belongs to
// the window, as the desktop's Cancel button takes it before the control: it goes to the window
// itself (where that button takes it), never to the control's own key handling, which may drop
// it (a numeric box drops every key but digits).
bool escapeForWindow(QWidget* w, QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
    auto* form = qobject_cast<Form*>(programWindow(w));
    if (!form || form == w) return false;
    bool takes = false;
    if (CommandButton* cancelar = form->discardButton(); cancelar && cancelar->isEnabled()) takes = true;
    const auto buttons = form->findChildren<CommandButton*>();
    for (CommandButton* b : buttons)
        if (b->Cancel() && usable(b) && programWindow(b) == form) takes = true;
    if (!takes) return false;
    QCoreApplication::sendEvent(form, e);
    return true;
}

// Answers Alt+letter in the window in front when a button of it owns the letter. The shortcut
// override comes first and is taken, so that no shortcut of another window (the frame's menu)
// gets the key; the key press that follows presses or focuses the owner.
class AccessKeys : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t != QEvent::ShortcutOverride && t != QEvent::KeyPress) return false;
        if (!watched->isWidgetType()) return false;
        if (t == QEvent::KeyPress &&
            escapeForWindow(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(e)))
            return true;
        const QKeySequence key = accessKeyOf(static_cast<QKeyEvent*>(e));
        if (key.isEmpty()) return false;
        QWidget* window = programWindow(static_cast<QWidget*>(watched));
        const QList<QAbstractButton*> owners = ownersOf(window, key);
        if (owners.isEmpty()) return false;
        e->accept();
        if (t == QEvent::KeyPress) {
            if (owners.size() == 1)
                press(owners.first(), key);
            else
                focusNext(window, owners);
        }
        return true;
    }
};

} // namespace

void clickLater(QAbstractButton* button) {
    if (!button) return;
    const int boxes = boxesShown();
    const QPointer<QAbstractButton> b(button);
    const QPointer<QWidget> window = programWindow(button);
    button->setDown(true);
    button->repaint();
    QTimer::singleShot(kPressMs, button, [b, window, boxes] {
        if (!b) return;
        b->setDown(false);
        if (boxesShown() != boxes || !window || !usable(b) || !usable(window)) return;
        if (Form::wasUnloaded(window)) return;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != b->window()) return;
        b->click();
    });
}

void installAccessKeys() {
    static QPointer<AccessKeys> keys;
    if (keys || !qApp) return;
    keys = new AccessKeys(qApp);
    qApp->installEventFilter(keys);
}

} // namespace ui
