#include "tests/support/events.h"

#include "platform/form.h"
#include "tests/support/prazo.h"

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
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (ui::Forms::activationPending() && clock.elapsed() < 5000);
}

void clickThroughWindow(QWidget* w) {
    QWidget* top = w->window();
    ASSERT_NE(top->windowHandle(), nullptr) << "the window is not shown";
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
}

void whenShown(const QString& name, std::function<void(ui::Form*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    // A window that never shows leaves the test's own checks to fail; the watch ends anyway.
    QObject::connect(timer, &QTimer::timeout, [timer, name, act, ticks = 0]() mutable {
        ui::Form* f = ui::Forms::loaded(name);
        if ((!f || !f->isVisible()) && ++ticks < 2000) return;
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

bool untilUnloaded(const QString& name, int ms) {
    const QDeadlineTimer limite(prazo(ms));
    while (ui::Forms::isLoaded(name) && !limite.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return !ui::Forms::isLoaded(name);
}

} // namespace testsupport
