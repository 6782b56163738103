/*
 * Turns the end of a race into a block of text and a few result fields in a single call. The score
 * manager works out the bonus lines, the positive ones are added up here, and isDone is set last,
 * once the other fields are filled.
 */
#include "game/race/RaceSummary.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Strings.h"
#include "game/race/GameTypeInGameController.h"
#include "game/race/ScoreManager.h"

namespace game {

void RaceSummary::BeginGameOverProcess(bool ok) {
    success = ok;
    // Looked up only while unset, so a manager assigned beforehand is kept; if none is found,
    // score and stars stay 0.
    if (!scoreManager)
        if (auto* rm = engine::GameObject::findWithTag("RaceManager"))
            scoreManager = rm->getComponent<ScoreManager>();
    if (!gameTypeInGameController)
        if (auto* rm = engine::GameObject::findWithTag("RaceManager"))
            gameTypeInGameController = rm->getComponent<GameTypeInGameController>();
    lines.clear();
    score = 0;
    stars = 0;
    std::string text = ok ? "RACE FINISHED\n" : "RACE FAILED\n";
    if (scoreManager) {
        // This call has to come before Star(), because it is what works out the star count.
        for (auto& [kind, line] : scoreManager->CalculateTotalScore(ok)) {
            // A line at 0 or below is still recorded here, but adds nothing to the score or the
            // text.
            lines.emplace_back(line.header, line.score());
            if (line.score() > 0) {
                score += line.score();
                text += line.header + "  " + Strings::Format(Strings::scoreFormat, line.score()) + "\n";
            }
        }
        // stars are asked for only after a successful race
        if (ok) stars = scoreManager->Star();
    }
    text += "SCORE  " + Strings::Format(Strings::scoreFormat, score) + "\n";
    text += "STARS  " + Strings::Format(Strings::trackStarsFormat, stars, 3);
    if (summaryText) summaryText->text = text;
    isDone = true;
}

}  // namespace game
