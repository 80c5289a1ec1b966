/*
 * Feeds input to widgets and turns the event loop until its effects have run. Keys and clicks are
 * delivered at once, while the two watchers poll from a timer, because the loop running by then
 * belongs to the window being opened. The waits end on a condition or a time limit;
 * `aposPressao()` joins both kinds, with marker rounds before and after its wait for the buttons.
 */
#include "tests/support/events.h"

#include "platform/form.h"
#include "tests/support/prazo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace testsupport {

void teclaNoFoco(int key, const QString& texto, bool processar) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr) << "nenhum controle tem o foco";
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, texto);
    QCoreApplication::sendEvent(w, &release);
    if (processar) QCoreApplication::processEvents();
}

void processEvents() {
    QElapsedTimer clock;
    clock.start();
    do {
        // At least one pass runs even when no activation is pending. After 5 s the loop gives up
        // without failing the test.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (ui::Forms::activationPending() && clock.elapsed() < 5000);
}

void clickThroughWindow(QWidget* w) {
    QWidget* top = w->window();
    ASSERT_NE(top->windowHandle(), nullptr) << "the window is not shown";
    // The click is given in the window's coordinates: a 100x20 control at (30, 40) has its centre
    // at (49, 9), so the click lands at (79, 49).
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
}

void whenShown(const QString& name, std::function<void(ui::Form*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    // A window that never shows leaves the test's own checks to fail; the watch ends anyway.
    QObject::connect(timer, &QTimer::timeout, [timer, name, act, ticks = 0]() mutable {
        ui::Form* f = ui::Forms::loaded(name);
        // Ticks count only while the window is missing or hidden: 2000 of them at 5 ms make about
        // 10 s.
        if ((!f || !f->isVisible()) && ++ticks < 2000) return;
        // Stopped before `act`, which therefore runs once at most. The deletion is deferred, so
        // the captures outlive the call.
        timer->stop();
        timer->deleteLater();
        if (f && f->isVisible()) act(f);
    });
    timer->start();
}

void whenModalShown(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    // A dialog that never shows leaves the test's own checks to fail; the watch ends anyway.
    QObject::connect(timer, &QTimer::timeout, [timer, act, ticks = 0]() mutable {
        QWidget* d = QApplication::activeModalWidget();
        if ((!d || !d->isVisible()) && ++ticks < 2000) return;
        timer->stop();
        timer->deleteLater();
        if (d && d->isVisible()) act(d);
    });
    timer->start();
}

bool esperarAte(const std::function<bool()>& condicao, int ms) {
    return QTest::qWaitFor(condicao, prazo(ms));
}

namespace {

// The event that marks a place in the queue: it comes back once what was posted before it ran.
class Marcador : public QObject {
  public:
    static QEvent::Type tipo() {
        // Registered once: each registration yields a new number, and `event()` would not
        // recognise a marker posted under another.
        static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
        return t;
    }
    bool voltou = false;

  protected:
    bool event(QEvent* e) override {
        if (e->type() != tipo()) return QObject::event(e);
        voltou = true;
        return true;
    }
};

bool algumBotaoApertado() {
    const auto widgets = QApplication::allWidgets();
    for (QWidget* w : widgets)
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isDown()) return true;
    return false;
}

} // namespace

void processarAteMarcador(int rodadas) {
    for (int i = 0; i < rodadas; ++i) {
        // If the round times out, destroying the marker also removes its event from the queue.
        Marcador m;
        QCoreApplication::postEvent(&m, new QEvent(Marcador::tipo()));
        const QDeadlineTimer limite(prazo(5000));
        while (!m.voltou && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!m.voltou) {
            ADD_FAILURE() << "an event posted to the queue never came back: the event loop is held";
            return;
        }
    }
}

void aposPressao() {
    // Without this round a press still queued would leave no button down yet, and the wait would
    // end too early.
    processarAteMarcador();
    EXPECT_TRUE(esperarAte([] { return !algumBotaoApertado(); })) << "a button stays pressed";
    processarAteMarcador();
}

bool untilUnloaded(const QString& name, int ms) {
    const QDeadlineTimer limite(prazo(ms));
    while (ui::Forms::isLoaded(name) && !limite.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    // Asked again, so a window unloaded in the last pass counts as gone.
    return !ui::Forms::isLoaded(name);
}

} // namespace testsupport
