#pragma once
#include <nlohmann/json.hpp>

#include "game/race/RaceOutcome.h"

namespace game {

// The outcome's members of the `--report json` line, in report order: result, failure, banner,
// clock, gates, checkpoints, traps, air time, bonus lines, score, stars, rank, cars. The program
// adds the run's own figures (track, frames, seconds) around them.
nlohmann::ordered_json raceOutcomeJson(const RaceOutcome& outcome);

// The banner's text for an outcome ("RACE FINISHED" / "RACE FAILED"; empty while running).
std::string bannerText(const RaceOutcome& outcome);

}  // namespace game
