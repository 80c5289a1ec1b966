#pragma once
// Access keys belong to the window in front.
//
// The window in front is the program's window that holds the focus: a child of the data-entry
// frame, or a top-level window or dialog. Alt with a letter that a button of that window owns (its
// caption marks the letter with "&"; only a button that is shown and enabled owns one) is answered
// by that window, before any shortcut of another: the frame's menu "&Arquivo" shares its A with
// the windows' "&Alterar".
//   One such button: it is pressed as its access key presses it, as a click would (a
//   CommandButton takes the focus first, so the field left runs its checks, and the press is
//   dropped when they refuse or show a box).
//   Several: the focus goes to the next of them in the Tab order and none is pressed, as on the
//   desktop.
// A letter that no button of the window in front owns goes on to the shortcuts as before: the
// frame's menu keeps it.
class QAbstractButton;

namespace ui {

// Installs the handling for the whole application, once; later calls do nothing. Windows and
// buttons call it when they are made. Needs a QApplication.
void installAccessKeys();

// A button pressed by its access key shows itself down for a moment, then clicks, as a desktop's
// buttons do. The click is dropped where a click given then would not reach the button: a box
// came up meanwhile (also one already answered), a modal window is in front of it, or the button
// or its window is gone, hidden, disabled or unloaded by then.
void clickLater(QAbstractButton* button);

} // namespace ui
