// Shared main of every test binary: one QApplication, offscreen unless QT_QPA_PLATFORM says
// otherwise.
#include "tests/support/run_tests.h"

int main(int argc, char** argv) {
    return testsupport::runTests(argc, argv);
}
