#pragma once
// Long work on the window thread (an import, an export) that keeps the program's windows drawn
// and the window system answered while it runs.
#include "platform/nestedloop.h"

#include <QElapsedTimer>
#include <functional>
#include <optional>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ui {

// While one lives, pulse() lets in, at most every kIntervalMs, what repaints the windows and
// answers the window system (exposures, the window manager's pings, timers), so that the
// windows show the work's progress and the window manager never finds the program unresponsive.
// The user's input never reaches a window meanwhile: the windows are busy with the work, and a
// click or key given then is dropped, as a disabled window drops it. A close the window manager
// asks of a window is held and carried out as that window's own close once the work has ended
// (closeAsked(), or the destructor). A message box the work shows takes its answer as usual.
//
// From its start until ready() the work counts as one nested loop (ui::NestedLoop): a window
// closed meanwhile, between two pulses too, stays until the work is over.
//
// The input stays held after the work (finish()) until the caller has made its windows usable
// again (enabled, their buttons shown) and says so (ready(), or the destructor): a click or key
// given until then, even one still on its way from the display server, is dropped, never carried
// out by the window once enabled.
//
// A window that works on its own (the print manager, printing while the user goes on) can be
// independent of the work: its input and its closes reach it at once, unless the work is about
// that window (BusyWork(Hold::Everything)).
class BusyWork : public QObject {
  public:
    static constexpr int kIntervalMs = 50;

    enum class Hold {
        WorkWindows, // every window but the independent ones
        Everything,  // the independent ones too (work that fills an independent window's queue)
    };

    explicit BusyWork(Hold hold = Hold::WorkWindows);
    // Ends the work (see finish()), lets the input in (see ready()) and carries out the closes
    // asked meanwhile, each window closed as the window manager closes it.
    ~BusyWork() override;
    BusyWork(const BusyWork&) = delete;
    BusyWork& operator=(const BusyWork&) = delete;

    // Whether the next pulse() lets events in (kIntervalMs have passed since the last time): the
    // work can bring what it shows up to date just before.
    bool due() const;
    // Lets the pending repaints and window-system events in, when kIntervalMs have passed since
    // the last time (at once with `now`: before a box, so that no key typed earlier answers it).
    void pulse(bool now = false);
    // Ends the work: what the user typed or clicked meanwhile is dropped, and the closes asked
    // are taken out of the window system's queue, to be carried out by the destructor. The input
    // stays held until ready().
    void finish();
    // The windows are usable again (enabled, or a box about to be shown): they are drawn so, what
    // the display server sent until it had them so is dropped, and from then on the input reaches
    // the windows. Ends the work first if it has not ended.
    void ready();
    // Whether the window manager asked to close `w` during the work.
    bool closeAsked(const QWidget* w) const;

    // A window whose input and closes no work holds (with Hold::WorkWindows). What it does then
    // must be safe while the work runs.
    static void setIndependent(QWidget* window, bool independent = true);

    // Events let in without the user's input (QEventLoop::ExcludeUserInputEvents) leave that input
    // held by the toolkit, which takes it in only once the display server sends something more:
    // this has it sent at once, so that the held input comes in from the next event loop's turn.
    static void releaseHeldInput();
    // Whether the input released so is still on its way (not yet taken in; never for more than a
    // couple of seconds, whatever the display server does).
    static bool heldInputPending();
    // Whether a work's windows are being made usable (ready(): the display server's answer to the
    // program's message awaited). A loop that lets events in without the user's input must not run
    // then: it would take the answer and leave the input given before it held, to reach the windows
    // after the work.
    static bool catchingUp();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool independent(const QObject* o) const;
    // Lets events in until the display server has sent everything up to now, its input dropped.
    void catchUpWithDisplay();
    QElapsedTimer since_;
    QPointer<QWidget> modalAtStart_;
    QList<QPointer<QWidget>> closes_;
    std::optional<NestedLoop> loop_;
    Hold hold_;
    bool finished_ = false;
    bool released_ = false;
};

// While a connection waits for another program that holds the database (up to a few seconds), the
// windows are drawn and the window manager answered, the user's input dropped, and after a moment
// the window the user looks at says that it waits. Nothing the user or a timer would start runs
// meanwhile (no tick, no deferred click, no key); a close the window manager asks of a window is
// carried out once the wait is over (or, during a long work, once the work is). Set once, at
// start-up.
void answerWhileDatabaseWaits();

// Runs `f` from the event loop once the handler that asks has returned, as a queued call does, but
// never from inside a wait for the database (whose steps let the windows repaint): a call that comes
// due there runs once the wait is over. Dropped when `contexto` is gone by then.
void Adiar(QObject* contexto, std::function<void()> f);

} // namespace ui
