/*
 * Turns the recorded race outcome into a short text and a few plain result fields.
 * BeginGameOverProcess has the recorder count the results, copies them, fills the text if there is
 * one and sets isDone last. SummaryText works from the outcome alone, so it needs no scene.
 */
#include "game/race/standin/RaceSummary.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Strings.h"
#include "game/race/RaceOutcome.h"
#include "game/race/RaceOutcomeRecorder.h"
#include "game/race/Timer.h"

namespace game {

std::string RaceSummary::SummaryText(const RaceOutcome& o) {
    std::string text = o.success ? "RACE FINISHED\n" : "RACE FAILED\n";
    if (!o.success)
        if (auto why = failureText(o.failure); !why.empty()) text += why + "\n";
    if (o.success && o.clockCountsDown)
        text += "TIME LEFT  " + Timer::FormatClock(std::string(Strings::timerFormat), o.timeLeft()) + "\n";
    for (auto& line : o.bonusLines)
        if (line.score > 0)
            text += line.header + "  " + Strings::Format(Strings::scoreFormat, line.score) + "\n";
    text += "SCORE  " + Strings::Format(Strings::scoreFormat, o.score) + "\n";
    text += "STARS  " + Strings::Format(Strings::trackStarsFormat, o.stars, 3);
    return text;
}

void RaceSummary::BeginGameOverProcess(bool ok) {
    if (!recorder)
        if (auto* rm = engine::GameObject::findWithTag("RaceManager"))
            recorder = rm->getComponent<RaceOutcomeRecorder>();
    // Without a recorder nothing is filled in and isDone stays as it was, so a later call can try
    // again.
    if (!recorder) return;
    const RaceOutcome& o = recorder->countResults(ok);
    // Taken from the counted outcome, not from ok, which is just the recorder's input.
    success = o.success;
    score = o.score;
    stars = o.stars;
    if (summaryText) summaryText->text = SummaryText(o);
    isDone = true;
}

}  // namespace game
