#pragma once
// Showing a window queues its Activate: it runs once the event loop has processed the show.
// Tests call this after showing a window (or after any step that activates one) to let the
// queued activation run, as the running program does when it returns to its event loop.
namespace testsupport {

// Processes posted events until no activation is queued any more.
void processEvents();

} // namespace testsupport
