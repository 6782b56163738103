/*
 * Records a caught SIGTERM or SIGINT in one variable for normal code to poll, and can later raise
 * that same signal with its default action restored.
 */
#include "app/StopSignal.h"

#include <csignal>

namespace app {

namespace {
// sig_atomic_t can be written from a handler without tearing, and volatile makes each poll read it
// afresh.
volatile std::sig_atomic_t caught = 0;

void onStop(int sig) {
    caught = sig;
}
}  // namespace

void catchStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = &onStop;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;  // the second one takes its default course
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

int stopSignal() {
    return caught;
}

std::string stopReason() {
    switch (caught) {
        case 0:
            return {};
        case SIGTERM:
            return "SIGTERM arrived";
        case SIGINT:
            return "SIGINT arrived";
        default:
            return "signal " + std::to_string(caught) + " arrived";
    }
}

void endByStopSignal() {
    const int sig = caught;
    if (!sig) return;
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

}  // namespace app
