#pragma once
// The body of every test binary's main: one QApplication on the platform QT_QPA_PLATFORM names
// (offscreen when unset), set up as the program sets itself up, then every test.

namespace testsupport {

int runTests(int argc, char** argv);

} // namespace testsupport
