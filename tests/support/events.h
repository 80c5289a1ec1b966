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

// Lets the event loop run until the window `name` is no longer loaded (a window that unloads
// itself once its work ends, as the print manager once it has printed), for at most `ms` at the
// run's scale: whether it went.
bool untilUnloaded(const QString& name, int ms);

} // namespace testsupport
