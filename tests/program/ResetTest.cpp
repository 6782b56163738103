// Engine::reset() is the test fixture's clean slate: every subsystem, hub, holder and static reader
// of the engine and the game is back to a fresh program's state, and the subsystems are installed
// again in the list's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/DrivingInput.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/vehicle/PlayerCarInput.h"
#include "game/core/DebugModeControl.h"
#include "game/core/EventManager.h"
#include "game/core/EventManagerAnimations.h"
#include "game/core/SpeedEquationSolver.h"
#include "game/core/Strings.h"
#include "game/core/TDebug.h"
#include "game/data/GameProgress.h"
#include "game/data/SaveManager.h"
#include "game/data/_helperXP.h"
#include "game/garage/GarageManager.h"
#include "game/progression/LevelSystem.h"
#include "game/race/CreateCarOnLevel.h"
#include "game/race/RaceAudio.h"
#include "game/race/ScoreManager.h"
#include "game/race/ScreenFlash.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::SubsystemId;

// Checks Engine::reset() from two sides: one test fills static state and looks for leftovers, the
// other looks at what is installed afterwards and in which order. It adds nothing to EngineTest
// and only gives these tests a suite name of their own.
class ResetTest : public testsupport::EngineTest {};

// A handler that does nothing, for the two event hubs. It lives at namespace scope, so the address
// passed to add() stays valid through the reset and after the test body ends.
struct Listener {
    void on() {}
} listener;

// One piece of static state and how to probe it. The two functions work as a pair: empty has to
// return false after fill and true after a reset, so fill must leave a value that differs from the
// default.
struct Holder {
    const char* what;
    std::function<void()> fill;   // leaves something behind, as a game run would
    std::function<bool()> empty;  // as a fresh program has it
};

TEST_F(ResetTest, EveryHubHolderAndReaderIsEmptyAfterAReset) {
    // These come before the list because its lambdas capture them by reference. scratch is still
    // null when the list is built and is set by the scene's loader before a fill uses it; tween
    // receives its id in one lambda and is read in another.
    int raceSounds = 0;
    engine::anim::Tween::Id tween = 0;
    engine::GameObject* scratch = nullptr;
    // A fresh value is not always zero or null, so some checks compare with a number: the pilot
    // level is 7 after its fill and 1 after a reset, the listener volume 0.2 and then 1, the speed
    // equation's a 1 and then 0.002. The tween's length of 60 keeps it running through the two
    // frames before the first round of checks.
    const std::vector<Holder> holders = {
        {"Input keys", [] { engine::Input::feedKey('w', true); }, [] { return !engine::Input::getKey('w'); }},
        {"driving buttons",
         [] { engine::DrivingControls::setButton(engine::DrivingControls::Button::Gas, true); },
         [] { return !engine::DrivingControls::button(engine::DrivingControls::Button::Gas); }},
        {"texture store", [] { engine::TextureStore::put("probe", std::make_shared<engine::Image>()); },
         [] { return engine::TextureStore::get("probe") == nullptr; }},
        {"tweens", [&] { tween = engine::anim::Tween::run(nullptr, 60, [](float) {}); },
         [&] { return !engine::anim::Tween::isRunning(tween); }},
        {"physics world", [] { engine::Physics::install(); }, [] { return !engine::Physics::installed(); }},
        {"player car input",
         [] {
             // What this source returns does not matter, as the check only asks whether one is
             // set.
             engine::PlayerCarInput::source() = [](const engine::VehicleController&) {
                 return engine::DrivingInput{};
             };
         },
         [] { return !engine::PlayerCarInput::source(); }},
        {"listener volume", [] { engine::audio::AudioListener::setVolume(0.2f); },
         [] { return engine::audio::AudioListener::volume() == 1.0f; }},
        {"event hub", [] { game::EventManager::OnRaceStarted.add(&listener, &Listener::on); },
         [] { return game::EventManager::OnRaceStarted.empty(); }},
        {"animation hub",
         [] { game::EventManagerAnimations::OnXPCircleAnimationsEnded.add(&listener, &Listener::on); },
         [] { return game::EventManagerAnimations::OnXPCircleAnimationsEnded.empty(); }},
        {"developer switches' pilot-level reader",
         [] { game::DebugModeControl::SetProfilePilotLevelReader([] { return 7; }); },
         [] { return game::DebugModeControl::ProfilePilotLevel() == 1; }},
        {"debug log", [] { game::TDebug::isEnabled = true; }, [] { return !game::TDebug::isEnabled; }},
        {"speed equation", [] { game::SpeedEquationSolver::a = 1; },
         [] { return game::SpeedEquationSolver::a == 0.002f; }},
        {"save manager", [&] { scratch->addComponent<game::SaveManager>(); },
         [] { return game::SaveManager::Instance() == nullptr; }},
        {"speed unit reader", [] { game::Strings::SetKmOrMphReader([] { return 1; }); },
         [] { return game::Strings::KmOrMph() == 0; }},
        {"all-stars achievement", [] { game::GameProgress::allStarsAchievement() = [] {}; },
         [] { return !game::GameProgress::allStarsAchievement(); }},
        {"signed-in user name", [] { game::_helperXP::signedInUserName() = [] { return std::string("x"); }; },
         [] { return !game::_helperXP::signedInUserName(); }},
        {"level-up analytics", [] { game::LevelSystem::levelUpAnalytics() = [](int) {}; },
         [] { return !game::LevelSystem::levelUpAnalytics(); }},
        {"garage choice", [] { game::GarageManager::selectedCarIndex = 2; },
         [] { return game::GarageManager::selectedCarIndex == 0 && !game::GarageManager::instance; }},
        {"race sounds", [&] { game::RaceAudio::setPlayer([&](game::RaceAudio::Sound) { ++raceSounds; }); },
         [&] {
             // The probe plays a sound and sees whether the counter moves. The count is read anew
             // on each call because the check made before the reset raises it itself.
             const int before = raceSounds;
             game::RaceAudio::play(game::RaceAudio::Sound::Gate);
             return raceSounds == before;
         }},
        {"saved stars reader", [] { game::ScoreManager::savedStarsReader = [](int, int, int) { return 3; }; },
         [] { return !game::ScoreManager::savedStarsReader; }},
        {"car control reader", [] { game::CreateCarOnLevel::carControlTypeReader = [] { return 1; }; },
         [] { return !game::CreateCarOnLevel::carControlTypeReader; }},
        {"screen flash", [] { game::ScreenFlash::instance = reinterpret_cast<game::ScreenFlash*>(0x10); },
         [] { return game::ScreenFlash::instance == nullptr; }},
    };
    // The save manager's fill adds its component to scratch, so this scene has to be loaded before
    // the fills run.
    engine::SceneManager::registerScene(
        "Holders", [&](engine::Scene&) { scratch = engine::GameObject::create("Scratch"); });
    engine::SceneManager::loadScene("Holders");
    for (auto& h : holders) h.fill();
    step(2);
    // Without this round a fill that did nothing would pass the check after the reset as well.
    // ASSERT stops the test before the reset and names the entry at fault.
    for (auto& h : holders) ASSERT_FALSE(h.empty()) << h.what << ": the probe did not leave anything behind";

    // From here on only the empty checks run, and none of them uses scratch, which belongs to the
    // scene loaded before the reset.
    engine::Engine::reset();

    // EXPECT lets the loop go on, so one run names all the entries that survive.
    for (auto& h : holders) EXPECT_TRUE(h.empty()) << h.what << " survives Engine::reset()";
}

TEST_F(ResetTest, SubsystemsAreInstalledAgainInTheListsOrder) {
    engine::Engine::reset();
    // Read after the reset, so it shows what the reset itself installed. The Physics id in this
    // list is separate from the physics world, which the test above expects to be gone after the
    // same call.
    auto installed = engine::Engine::installedSubsystems();
    for (SubsystemId id :
         {SubsystemId::Input, SubsystemId::Render, SubsystemId::Ui, SubsystemId::Anim, SubsystemId::Physics,
          SubsystemId::Vehicle, SubsystemId::Audio, SubsystemId::Prefs, SubsystemId::GameCore,
          SubsystemId::GameData, SubsystemId::Progression, SubsystemId::Garage, SubsystemId::Race})
        EXPECT_NE(std::find(installed.begin(), installed.end(), id), installed.end())
            << "subsystem " << static_cast<int>(id) << " is not installed";
    // The order compared is that of the SubsystemId values, so the enum's numbering has to match
    // the install order. Further subsystems may be in the list as long as they keep to it.
    EXPECT_TRUE(std::is_sorted(installed.begin(), installed.end()));
    // the input hook is there without anything having used Input first
    engine::Input::feedKey('w', true);
    // The key is fed before the frame and read after it, so the frame's input hook has its chance
    // to run in between.
    step();
    EXPECT_TRUE(engine::Input::getKey('w'));
}

}  // namespace
