/*
 * Turns race results and failure reasons into fixed report words and display lines, without
 * keeping any state.
 */
#include "game/race/RaceOutcome.h"

namespace game {

const char* resultName(const RaceOutcome& o) {
    // Checked before success, which is false by default; otherwise a race still under way would
    // read as failed.
    if (!o.ended) return "running";
    return o.success ? "finished" : "failed";
}

const char* failureName(RaceFailure f) {
    switch (f) {
        case RaceFailure::None:
            return "";
        case RaceFailure::TimeRanOut:
            return "timeRanOut";
        case RaceFailure::FinishCountdownRanOut:
            return "finishCountdownRanOut";
        case RaceFailure::Other:
            return "other";
    }
    return "";
}

std::string failureText(RaceFailure f) {
    switch (f) {
        case RaceFailure::TimeRanOut:
            return "TIME RAN OUT";
        case RaceFailure::FinishCountdownRanOut:
            return "THE FINISH COUNTDOWN RAN OUT";
        // Other has a report word above but no line to display, so it shares the empty text with
        // None.
        case RaceFailure::None:
        case RaceFailure::Other:
            return {};
    }
    return {};
}

}  // namespace game
