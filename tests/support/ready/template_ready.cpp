// Compiled into every program that links the test support (each test program and the
// benchmarks): the template database is made, when missing or older than schema/, before main
// runs, so that every copy of it finds it there.
#include "tests/support/program_folder.h"

namespace {
const QString templateReady = testsupport::templateDatabase();
}
