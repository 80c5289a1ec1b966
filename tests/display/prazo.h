#pragma once
// The deadlines of the display tests: how long a test waits for the program to have a key or a
// click, to show or close a window, to answer the window manager or to end, at the run's scale
// (see tests/support/prazo.h).
#include "tests/support/prazo.h"

namespace tela {

using testsupport::escala;
using testsupport::prazo;

// How long the test waits for a window's answer to a ping before it holds the program hung. How
// soon the program answers while it works (the longest it goes without letting events in) is
// measured in the benchmarks, not here: on a busy machine a stretch of work takes several times
// as long.
inline int prazoDoPing() {
    return prazo(30000);
}

} // namespace tela
