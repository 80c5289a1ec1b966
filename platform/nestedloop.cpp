/*
 * Guards on the stack count the running loops in one shared counter, and the one that brings it to
 * zero runs the queued work in order.
 */
#include "platform/nestedloop.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QMenu>
#include <utility>

namespace ui {

namespace {
int gLoops = 0;
QList<std::function<void()>> gAfterLoops;
} // namespace

NestedLoop::NestedLoop() {
    ++gLoops;
}

NestedLoop::~NestedLoop() {
    if (--gLoops > 0) return;
    // Emptied before any entry runs: the count is already 0, so an entry that runs a loop itself
    // comes back here and would otherwise run them all again.
    const QList<std::function<void()>> after = std::exchange(gAfterLoops, {});
    for (const auto& f : after)
        f();
}

int nestedLoops() {
    return gLoops;
}

void whenNoLoopWaits(std::function<void()> f) {
    if (!f) return;
    if (gLoops == 0)
        f();
    else
        gAfterLoops << std::move(f);
}

int execDialog(QDialog& dialog) {
    const NestedLoop counted;
    return dialog.exec();
}

QAction* execMenu(QMenu& menu, const QPoint& globalPos) {
    const NestedLoop counted;
    return menu.exec(globalPos);
}

int execLoop(QEventLoop& loop) {
    const NestedLoop counted;
    // The result is taken before `counted` goes and runs queued work.
    return loop.exec();
}

void letEventsIn(QEventLoop::ProcessEventsFlags flags) {
    const NestedLoop counted;
    QCoreApplication::processEvents(flags);
}

int execProgram() {
    return QApplication::exec();
}

} // namespace ui
