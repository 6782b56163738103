#pragma once
#include <string>

namespace app {

// SIGTERM and SIGINT in a window run. The window library turns them into a quit request that a
// script run, which steps its own frames, never reads; so a window run catches them itself, ends
// its loop (or its script) at the next frame, saves and tears down as usual, and then ends by the
// same signal, so the exit status is what a headless run killed by it gives. A second signal
// while that runs ends the process at once.
void catchStopSignals();
// The signal caught, 0 while none.
int stopSignal();
// "SIGTERM arrived" and the like; empty while none.
std::string stopReason();
// After the run has cleaned up: ends the process by the caught signal (returns when none).
void endByStopSignal();

}  // namespace app
