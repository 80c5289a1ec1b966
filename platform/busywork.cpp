#include "platform/busywork.h"

#include <QApplication>
#include <QEvent>

namespace ui {

BusyWork::BusyWork() : modalAtStart_(QApplication::activeModalWidget()) {
    // The first pulse lets the events in at once: the work's windows are drawn as it begins.
    since_.invalidate();
    qApp->installEventFilter(this);
}

BusyWork::~BusyWork() {
    finish();
    for (const QPointer<QWidget>& w : std::as_const(closes_))
        if (w && w->isVisible()) w->close();
}

bool BusyWork::due() const {
    return !finished_ && (!since_.isValid() || since_.elapsed() >= kIntervalMs);
}

void BusyWork::pulse(bool now) {
    if (finished_ || (!now && !due())) return;
    // Every event comes in, through the filter: the user's input is dropped there and a close
    // asked is held. (Input left queued instead would reach the next box the program shows, and
    // a close, blocked by that box, would be lost.)
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    since_.restart();
}

void BusyWork::finish() {
    if (finished_) return;
    // What the window system sent since the last pulse passes the filter too.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    finished_ = true;
    qApp->removeEventFilter(this);
}

bool BusyWork::closeAsked(const QWidget* w) const {
    for (const QPointer<QWidget>& c : closes_)
        if (c == w) return true;
    return false;
}

bool BusyWork::eventFilter(QObject* o, QEvent* e) {
    // A box the work shows takes its answer as usual.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != modalAtStart_) return false;
    switch (e->type()) {
    case QEvent::Close:
        if (e->spontaneous() && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) {
            auto* w = static_cast<QWidget*>(o);
            if (!closeAsked(w)) closes_ << w;
            e->ignore();
            return true;
        }
        return false;
    case QEvent::ShortcutOverride:
        // Taken here, so that no shortcut (an access key) acts on a key typed meanwhile.
        e->accept();
        return true;
    default:
        return e->spontaneous() && e->isInputEvent();
    }
}

} // namespace ui
