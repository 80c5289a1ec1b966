#pragma once
// The deadlines of the display tests: how long a test waits for the program to have a key or a
// click, to show or close a window, to answer the window manager or to end. Each is written for
// an ordinary build on an idle machine and grows by the run's scale (VTQ_TIMEOUT_SCALE, in the
// tests' environment where the build sets it: a sanitized build runs several times slower), as
// the run's time limit per case does. A wait that makes sure something does NOT happen is not one
// of these: it stays as short as it is.
#include <QtGlobal>

namespace tela {

inline int escala() {
    static const int e = qMax(1, qEnvironmentVariableIntValue("VTQ_TIMEOUT_SCALE"));
    return e;
}

// `ms` (an ordinary build's deadline) at this run's scale.
inline int prazo(int ms) {
    return ms * escala();
}

// How long the test waits for a window's answer to a ping before it holds the program hung. How
// soon the program answers while it works (the longest it goes without letting events in) is
// measured in the benchmarks, not here: on a busy machine a stretch of work takes several times
// as long.
inline int prazoDoPing() {
    return prazo(30000);
}

} // namespace tela
