#pragma once
// The program's one way to run an event loop inside a handler: a box, a modal window, a menu, a
// dialog (the print dialog), the wait for the print server, the events a long work or a wait for the
// database lets in. Every one is counted: while any runs, a window unloaded meanwhile stays (hidden)
// and is destroyed only once the last one has returned (whenNoLoopWaits), so that no handler
// waiting inside a loop, and no menu or box of the window, is left with a destroyed window.
// Nothing else in the program calls exec() or processEvents().
#include <QEventLoop>
#include <functional>

class QAction;
class QDialog;
class QMenu;
class QPoint;

namespace ui {

// QDialog::exec: runs the dialog until it is answered; its result.
int execDialog(QDialog& dialog);
// QMenu::exec: runs the menu at a place on the screen until it closes; the entry chosen, or none.
QAction* execMenu(QMenu& menu, const QPoint& globalPos);
// QEventLoop::exec: runs the loop until it is quit.
int execLoop(QEventLoop& loop);
// QCoreApplication::processEvents: lets in the events pending now (waiting for one with
// QEventLoop::WaitForMoreEvents).
void letEventsIn(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
// The program's outermost loop (QApplication::exec), from main(): nothing waits under it, so it is
// not counted.
int execProgram();

// Counts as one nested loop for as long as it lives: a long work that lets events in now and then
// (its pulses) holds one from its start to its end, so that a window closed between two pulses
// stays until the work is over.
class NestedLoop {
  public:
    NestedLoop();
    ~NestedLoop();
    NestedLoop(const NestedLoop&) = delete;
    NestedLoop& operator=(const NestedLoop&) = delete;
};

// How many nested loops run now.
int nestedLoops();
// Runs `f` once no nested loop of the program runs: at once when none does, else as the last one
// returns, before its caller goes on (a window unloaded meanwhile is destroyed then, so that every
// handler waiting inside a loop comes back to a window that still exists).
void whenNoLoopWaits(std::function<void()> f);

} // namespace ui
