#pragma once
// How long a test waits for the program to end a piece of work (a print, an export, a helper
// process) before it holds it hung. Each bound is written for an ordinary build on an idle
// machine and grows by the run's scale (VTQ_TIMEOUT_SCALE, in the tests' environment where the
// build sets it: a sanitized build runs several times slower), as the run's time limit per case
// does. A wait that makes sure something does NOT happen is not one of these: it stays as short
// as it is.
#include <QtGlobal>

namespace testsupport {

inline int escala() {
    static const int e = qMax(1, qEnvironmentVariableIntValue("VTQ_TIMEOUT_SCALE"));
    return e;
}

// `ms` (an ordinary build's bound) at this run's scale.
inline int prazo(int ms) {
    return ms * escala();
}

} // namespace testsupport
