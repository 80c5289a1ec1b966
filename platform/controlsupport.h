#pragma once
// Helpers the platform's controls share (controls, grid, masked box, file lists); windows do not
// use them.
#include "platform/controls.h"
#include "platform/runtime.h"
#include "platform/twips.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <algorithm>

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

// Whether a button release is a click: the left button, released over the control.
inline bool releasedInside(const QWidget* w, const QMouseEvent* e) {
    return e->button() == Qt::LeftButton && w->rect().contains(e->position().toPoint());
}

// Runs a control's KeyDown for a key event; true when the handler cancelled the key (set the
// code to 0). Keys without a legacy code run nothing.
template <class Control> bool keyDownCancelled(Control* c, QKeyEvent* e) {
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
inline void setLineSelLength(QLineEdit* le, int length) {
    const int start = lineSelStart(le);
    le->setSelection(start, std::clamp(length, 0, int(le->text().size()) - start));
}

} // namespace ui
