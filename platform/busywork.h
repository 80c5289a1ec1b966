#pragma once
// Long work on the window thread (an import, an export) that keeps the program's windows drawn
// and the window system answered while it runs.
#include <QElapsedTimer>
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
class BusyWork : public QObject {
  public:
    static constexpr int kIntervalMs = 50;

    BusyWork();
    // Ends the work (see finish()) and carries out the closes asked meanwhile, each window closed
    // as the window manager closes it.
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
    // are taken out of the window system's queue, to be carried out by the destructor.
    void finish();
    // Whether the window manager asked to close `w` during the work.
    bool closeAsked(const QWidget* w) const;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    QElapsedTimer since_;
    QPointer<QWidget> modalAtStart_;
    QList<QPointer<QWidget>> closes_;
    bool finished_ = false;
};

} // namespace ui
