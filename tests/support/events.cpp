#include "tests/support/events.h"

#include "platform/form.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace testsupport {

void processEvents() {
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (ui::Forms::activationPending() && clock.elapsed() < 5000);
}

} // namespace testsupport
