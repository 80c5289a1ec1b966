#pragma once
// Events as the running program meets them.
#include <QString>
#include <functional>

class QWidget;
namespace ui {
class Form;
}

namespace testsupport {

// Showing a window queues its Activate: it runs once the event loop has processed the show.
// Tests call this after showing a window (or after any step that activates one) to let the
// queued activation run, as the running program does when it returns to its event loop:
// processes posted events until no activation is queued any more.
void processEvents();

// A key pressed and released on the control that has the focus, as the keyboard sends it; then
// what it posted runs, unless `processar` is false (more keys follow at once).
void teclaNoFoco(int key, const QString& texto = QString(), bool processar = true);

// A left click on the middle of `w` delivered through its window, as the window system delivers
// it: a window that a modal one blocks does not get it.
void clickThroughWindow(QWidget* w);

// Runs `act` on the window `name` once it is loaded and on screen, from the event loop that is
// running then (a modal window's own). Call it before the step that opens the window.
void whenShown(const QString& name, std::function<void(ui::Form*)> act);

// Runs `act` on the next modal dialog (a file dialog, ...) once it is on screen, from the dialog's
// own event loop. Call it before the step that opens the dialog.
void whenModalShown(std::function<void(QWidget*)> act);

// Lets the event loop run until `condicao` holds, for at most `ms` (the hang limit of an ordinary
// build) at the run's scale: whether it held. For what must happen after an input; what must NOT
// happen is judged after processarAteMarcador() or aposPressao() instead.
bool esperarAte(const std::function<bool()>& condicao, int ms = 5000);

// Runs what the input just given posted to the event queue: a marker posted after it goes round
// the queue until it comes back. Each of `rodadas` rounds also covers what the round before posted
// (a handler that posts its follow-up). What an input starts on a timer is not covered.
void processarAteMarcador(int rodadas = 3);

// What a press by keyboard or mouse (an access key, Enter, Escape, a click) started has run. A
// button pressed by its access key is drawn pressed at once and acts a moment later, on a timer,
// as it comes up: waits (bounded as a hang) until no button shows itself pressed, around a
// processarAteMarcador(). A press the program dropped draws nothing pressed: then only the marker
// is waited for. Fails the test when a button stays pressed.
void aposPressao();

// Lets the event loop run until the window `name` is no longer loaded (a window that unloads
// itself once its work ends, as the print manager once it has printed), for at most `ms` at the
// run's scale: whether it went.
bool untilUnloaded(const QString& name, int ms);

} // namespace testsupport
