#include "tests/support/run_tests.h"

#include "platform/busywork.h"
#include "platform/form.h"
#include "platform/system.h"

#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace testsupport {

int runTests(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and the INI store go to a test location, never to the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // The program's face, set as the program sets it at start-up.
    ui::useProgramFont();
    // Qt's own texts, dates and kinds of files in Portuguese, as the program has them.
    sys::loadQtTranslations();
    // A wait for another program at the database answers the windows, as in the program.
    ui::answerWhileDatabaseWaits();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace testsupport
