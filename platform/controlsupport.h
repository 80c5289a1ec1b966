#pragma once
// Helpers the platform's controls share (controls, grid, masked box, file lists); windows do not
// use them.
#include "platform/controls.h"
#include "platform/runtime.h"
#include "platform/system.h"
#include "platform/twips.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace ui {

[[noreturn]] inline void throwError(long number, const char* description) {
    throw rt::RuntimeError(number, QString::fromLatin1(description));
}
[[noreturn]] inline void invalidValue() {
    throwError(380, "Invalid property value");
}

// Legacy mouse button state: vbLeftButton | vbRightButton | vbMiddleButton.
inline int buttonsOf(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? vbLeftButton : 0) | (b & Qt::RightButton ? vbRightButton : 0) |
           (b & Qt::MiddleButton ? vbMiddleButton : 0);
}

// Runs a control's MouseMove for a mouse event at a position in the control (pixels).
template <class Control> void mouseMove(Control* c, const QMouseEvent* e, const QPoint& at) {
    emit c->MouseMove(buttonsOf(e->buttons()), shiftOf(e->modifiers()), pxToTwips(at.x()), pxToTwips(at.y()));
}

// Text is never dragged out of a box, as nothing is dropped into one: a press of the left button
// on the selection starts a new selection there, as a press anywhere else does, instead of a drag
// (whose event loop, QDrag::exec, no count of the program's nested loops would see). Call before
// the box's own press handling. (A one-line box drags nothing: QLineEdit::dragEnabled is off.)
template <class Edit> void pressWithoutDrag(Edit* box, const QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || e->modifiers() == Qt::ShiftModifier) return;
    QTextCursor c = box->textCursor();
    if (!c.hasSelection()) return;
    c.clearSelection();
    box->setTextCursor(c);
}

// Whether a button release is a click: the left button, released over the control.
inline bool releasedInside(const QWidget* w, const QMouseEvent* e) {
    return e->button() == Qt::LeftButton && w->rect().contains(e->position().toPoint());
}

// Whether Escape pressed in control `w` belongs to its window: the window has a Cancel button
// that can be pressed. The control then sees neither KeyDown nor KeyPress for it.
bool escapeForWindow(const QWidget* w, const QKeyEvent* e);

// Runs a control's KeyDown for a key event; true when the control must do nothing more with the
// key: the handler cancelled it (set the code to 0; the key is accepted), or it is the window's
// Escape (ignored, so that it goes on to the window's Cancel button). Keys without a legacy code
// run nothing.
template <class Control> bool keyDownCancelled(Control* c, QKeyEvent* e) {
    if (escapeForWindow(c, e)) {
        e->ignore();
        return true;
    }
    const int code = keyCodeOf(e);
    if (!code) return false;
    int kc = code;
    emit c->KeyDown(kc, shiftOf(e->modifiers()));
    if (kc == 0) {
        e->accept();
        return true;
    }
    return false;
}

// Runs a control's KeyUp for a key event with a legacy code.
template <class Control> void keyUp(Control* c, QKeyEvent* e) {
    const int code = keyCodeOf(e);
    if (!code) return;
    int kc = code;
    emit c->KeyUp(kc, shiftOf(e->modifiers()));
}

// SelStart and SelLength of a one-line editor: the selection's start (the cursor when nothing is
// selected), both clamped to the text.
inline int lineSelStart(const QLineEdit* le) {
    return le->hasSelectedText() ? le->selectionStart() : le->cursorPosition();
}
inline void setLineSelStart(QLineEdit* le, int start) {
    le->setCursorPosition(std::clamp(start, 0, int(le->text().size())));
}
// A text the program selects shows from the selection's start, as a text it writes shows from its
// start: the cursor stands there, the selection reaching forward.
inline void setLineSelLength(QLineEdit* le, int length) {
    const int start = lineSelStart(le);
    const int n = std::clamp(length, 0, int(le->text().size()) - start);
    if (n == 0)
        le->setCursorPosition(start);
    else
        le->setSelection(start + n, -n);
}

// Whether a key event would type a character that no stored text may hold
// (sys::transferableChar): such a key is dropped before KeyPress sees it. A key that edits or
// moves (Tab, Backspace, Esc, Delete) and a shortcut (Ctrl+C, Ctrl+V ...) carry a control
// character as their text: they stay keys.
bool typesRefused(const QKeyEvent* e);

// Hands a key that types nothing here (keyAsciiOf is 0: it moves, selects, edits or is a
// shortcut) to the editor's own handling without its text, so that the editor cannot insert that
// text itself past KeyPress (Alt+letter that no control owns carries its letter).
template <class Handle> void keyWithoutText(QKeyEvent* e, Handle&& handle) {
    QKeyEvent bare(e->type(), e->key(), e->modifiers(), e->nativeScanCode(), e->nativeVirtualKey(),
                   e->nativeModifiers(), QString(), e->isAutoRepeat(), e->count(), e->device());
    handle(&bare);
    e->setAccepted(bare.isAccepted());
}

// ---------------------------------------------------------------- text that comes in one piece

// How a text that does not come key by key reaches a box.
enum class Arrival {
    Pasted,  // Ctrl+V, Shift+Insert, the edit menu's "Colar", the middle button
    Composed // an input method's commit (a dead key's character ...), or typeText
};

// The one way a text that comes in one piece enters a box: character by character as the keyboard
// would type it. Only the characters a stored text may hold come in (sys::transferableChar); each
// runs the box's KeyPress, and type(code) acts on the code KeyPress leaves (0 swallows it). A line
// break (CR LF counts once) is Enter; a one-line box takes a pasted text up to its first line
// break. Backspace and Escape in a composed text are those keys; in a pasted one they are dropped.
// beforeFirst runs once, just before the first code KeyPress lets through is acted on: nothing
// runs it when every character is dropped or swallowed.
template <class Box, class Type, class BeforeFirst>
void typeIn(Box* box, const QString& s, Arrival how, bool oneLine, Type&& type, BeforeFirst&& beforeFirst) {
    bool first = true;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        const bool lineBreak = c == QLatin1Char('\r') || c == QLatin1Char('\n');
        if (lineBreak && oneLine && how == Arrival::Pasted) return;
        if (c == QLatin1Char('\r') && i + 1 < s.size() && s.at(i + 1) == QLatin1Char('\n')) continue;
        const bool key = how == Arrival::Composed && (c == QLatin1Char('\b') || c == QLatin1Char('\x1b'));
        if (!key && !sys::transferableChar(c)) continue;
        int k = lineBreak ? 13 : c.unicode();
        emit box->KeyPress(k);
        if (!k) continue;
        if (first) {
            first = false;
            beforeFirst();
        }
        type(k);
    }
}
template <class Box, class Type>
void typeIn(Box* box, const QString& s, Arrival how, bool oneLine, Type&& type) {
    typeIn(box, s, how, oneLine, std::forward<Type>(type), [] {});
}

// Removes the characters an input method replaces: length characters from start, counted from the
// cursor (start <= 0 reaches back before it). A selection goes first, as typing replaces it.
void removeAroundCursor(QLineEdit* edit, int start, int length);
void removeAroundCursor(QPlainTextEdit* edit, int start, int length);

// An input method's event on a box whose text comes in through KeyPress: its commit string is
// typed into the box (typeIn with Arrival::Composed, type(code) acting on each code), the
// characters it replaces going (remove(start, length), see removeAroundCursor) just before the
// first character KeyPress lets through: a commit that KeyPress refuses whole changes nothing.
// A replacement without a commit (the input method deleting) removes at once. Then the editor
// shows the preedit text (showPreedit gets an event carrying only that). A read-only box takes
// nothing.
template <class Box, class Remove, class ShowPreedit, class Type>
void composeInput(QInputMethodEvent* e, bool readOnly, Box* box, bool oneLine, Remove&& remove,
                  ShowPreedit&& showPreedit, Type&& type) {
    if (readOnly) {
        e->ignore();
        return;
    }
    const auto replace = [&] {
        if (e->replacementLength() > 0) remove(e->replacementStart(), e->replacementLength());
    };
    if (e->commitString().isEmpty())
        replace();
    else
        typeIn(box, e->commitString(), Arrival::Composed, oneLine, type, replace);
    QInputMethodEvent preedit(e->preeditString(), e->attributes());
    showPreedit(&preedit);
    e->accept();
}

// The text a middle-button click pastes: the window system's mouse selection (X11's primary
// selection); none where the platform keeps no such selection (the click then pastes nothing).
std::optional<QString> mouseSelection();
// Stands in for the window system's mouse selection (for tests: the offscreen platform has
// none); an empty function returns to the window system's.
void setMouseSelectionSource(std::function<std::optional<QString>()> source);

// A middle-button release pastes the mouse selection through the box's own paste(text), where
// there is one. True when it did and took the event.
template <class Paste> bool pasteMouseSelection(QMouseEvent* e, Paste&& paste) {
    if (e->button() != Qt::MiddleButton) return false;
    const std::optional<QString> selection = mouseSelection();
    if (!selection) return false;
    paste(*selection);
    e->accept();
    return true;
}

// ---------------------------------------------------------------- text set from code

// Marks a box while the Change of the user's own edit of it runs (a key typed, a paste, a
// deletion, an undo): a text its handlers set in that box meanwhile keeps the cursor at the
// typing point (setLineText).
class UserEdit {
  public:
    explicit UserEdit(const QObject* box);
    ~UserEdit();
    UserEdit(const UserEdit&) = delete;
    UserEdit& operator=(const UserEdit&) = delete;
    static bool running(const QObject* box);

  private:
    const QObject* box_;
    bool outer_;
};

// Runs change() on every change of a one-line editor's text; the change of the user's own edit
// (Qt tells it by textEdited, just before textChanged) runs as a UserEdit of box.
void connectChange(QLineEdit* edit, QObject* box, std::function<void()> change);

// Shows a one-line editor's text from its start, as a text set in a box on the desktop shows:
// the cursor goes before its first character (Qt puts it after the last, showing the end of a
// text longer than the box), where the user's typing then goes, as on the desktop.
void showFromStart(QLineEdit* edit);

// Sets a one-line editor's text from code, shown from its start. Set by a handler of the user's
// own edit of the box (UserEdit), the cursor stays at the typing point.
void setLineText(QLineEdit* edit, const QString& text, const QObject* box);

} // namespace ui
