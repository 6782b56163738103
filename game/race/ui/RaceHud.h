#pragma once
#include <memory>

namespace engine {
struct Image;
class GameObject;
}  // namespace engine

namespace game {

struct RaceObjects;

// The in-race display under `inGame` (a safe-area box of "MenuCanvas"): the clock panel and the
// gate counter (top left), the game-type panels with the time-gain pop-up and the finish
// countdown (top centre), the pause button and the mini-map (top right), the count-down, the
// wrong-way warning and the round speedometer. Fills the HUD members of `race`; the game-type
// display (`race.ui`) must exist already.
void buildRaceHud(engine::GameObject* inGame, RaceObjects& race,
                  const std::shared_ptr<engine::Image>& miniMap);

}  // namespace game
