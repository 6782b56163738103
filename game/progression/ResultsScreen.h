#pragma once

namespace engine {
class GameObject;
}

namespace game {

struct RaceObjects;
class GameOverManager;

// The results screen of a track scene, built onto its results panel ("GameOverPanel"): game
// type and track, the bonus rows and total score, the stars, the XP rings with the level-up
// panel, the coin lines, the double-coins offer (hidden until an advertising provider exists),
// home and replay, race details, and the service's leaderboard and achievement screens.
GameOverManager* buildResultsScreen(engine::GameObject* parent, RaceObjects& race);

}  // namespace game
