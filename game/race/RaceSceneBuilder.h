#pragma once
#include <memory>
#include <vector>

#include "game/race/TimeChallanges.h"

namespace engine {
struct Image;
class GameObject;
}  // namespace engine

namespace game {

class Timer;
class RaceManager;
class ScoreManager;
class GameTypeInGameController;
class TimeChallangeManager;
class GameTypeUIManager;
class SwitchScreensInGame;
class WrongWayScript;
class RaceSummary;

// The objects a track scene needs for a race, beside the track itself.
struct RaceObjects {
    engine::GameObject* menuCanvas = nullptr;
    Timer* timer = nullptr;
    RaceManager* raceManager = nullptr;
    ScoreManager* scoreManager = nullptr;
    GameTypeInGameController* controller = nullptr;
    TimeChallangeManager* timeChallangeManager = nullptr;
    GameTypeUIManager* ui = nullptr;
    SwitchScreensInGame* screens = nullptr;
    WrongWayScript* wrongWay = nullptr;
    RaceSummary* summary = nullptr;
    class GUIManager* gui = nullptr;
    class QuitDialog* quit = nullptr;
    class ResetCarOnDoubleTap* recover = nullptr;
    class DashboardDisplay* dashboard = nullptr;
    class SpeedTrapManager* speedTrapManager = nullptr;
    class AIRaceManager* aiRaceManager = nullptr;
    class RaceOutcomeRecorder* recorder = nullptr;
    class RaceStandings* standings = nullptr;
    class MiniMap* miniMap = nullptr;
};

// Adds the race clock, the race controller and the race screen to the active scene. Call from a
// scene builder (inside its build scope) after the track's objects exist: the manager of the
// "Time Challange Gates" object gets `gateTimes`; missing game-type objects are created empty.
// `miniMap` is the track's picture for the mini-map (none in tests).
RaceObjects buildRaceObjects(const std::vector<TimeChallanges>& gateTimes,
                             const std::shared_ptr<engine::Image>& miniMap = nullptr);

}  // namespace game
