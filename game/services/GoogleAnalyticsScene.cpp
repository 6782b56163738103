/*
 * Turns game moments into lines of the analytics log. While the component is enabled, race start
 * and finish reach it through EventManager; the other hooks are called directly and just pass
 * their values on. Separately, each loaded scene other than the main menu starts a routine that
 * waits for the player's car and then reports its colour, wheel and decal with a pause between
 * them.
 */
#include "game/services/GoogleAnalyticsScene.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/core/EventManager.h"
#include "game/data/SaveManager.h"
#include "game/data/WorldContainer.h"
#include "game/garage/GarageManager.h"
#include "game/services/AnalyticsLog.h"

namespace game {

namespace {
// Runs during static initialisation, so the shared pointer is cleared on an engine reset even if
// no component was ever created.
const bool registered = [] {
    engine::Engine::addResetFunction(&GoogleAnalyticsScene::ResetStatics);
    return true;
}();
}  // namespace

void GoogleAnalyticsScene::ResetStatics() {
    instance = nullptr;
}

void GoogleAnalyticsScene::awake() {
    // The first component to wake holds the shared pointer; a later one still subscribes to scene
    // loads but does not replace it.
    if (!instance) instance = this;
    if (auto* wc = engine::GameObject::find("WorldContainer")) worldContainer = wc->getComponent<WorldContainer>();
    sceneLoaded_ = engine::SceneManager::sceneLoaded().subscribe([this](engine::Scene& s) { sceneLoaded(s); });
}

void GoogleAnalyticsScene::onDestroy() {
    // Only the holder clears the pointer, so destroying a second component leaves the first one
    // reachable.
    if (instance == this) instance = nullptr;
}

void GoogleAnalyticsScene::onEnable() {
    EventManager::OnRaceFinish_Quest.add(this, &GoogleAnalyticsScene::HandleRaceFinishAction_Quest);
    EventManager::OnRaceStarted.add(this, &GoogleAnalyticsScene::HandleRaceStart);
}
void GoogleAnalyticsScene::onDisable() {
    // Mirrors onEnable; a handler left registered here would still be called on a disabled
    // component and be added again at the next enable.
    EventManager::OnRaceFinish_Quest.remove(this, &GoogleAnalyticsScene::HandleRaceFinishAction_Quest);
    EventManager::OnRaceStarted.remove(this, &GoogleAnalyticsScene::HandleRaceStart);
}

std::string GoogleAnalyticsScene::RaceLabel(const GameType& entry) {
    return std::string(enumName(entry.gameType)) + " / " + std::string(enumName(entry.difficulty));
}

namespace {
// Without a garage manager the label is built from a default GameType, so the event is still
// written.
GameType currentEntry() {
    if (auto* g = GarageManager::Instance()) return g->selectedGameType;
    return {};
}
}  // namespace

void GoogleAnalyticsScene::SpentCoinsEvent(int value) {
    AnalyticsLog::write("SpentCoins", {{"value", value}});
}
void GoogleAnalyticsScene::EarnedCoinsEvent(int value) {
    AnalyticsLog::write("EarnedCoins", {{"value", value}});
}
void GoogleAnalyticsScene::LevelUpEvent(int value) {
    AnalyticsLog::write("LevelUp", {{"value", value}});
}
void GoogleAnalyticsScene::LogLeftApplication(const std::string& value) {
    AnalyticsLog::write("LeftApplication", {{"value", value}});
}
void GoogleAnalyticsScene::LogCarEvent(const std::string& category, const std::string& carName,
                                       const std::string& value) {
    AnalyticsLog::write("Car", {{"category", category}, {"carName", carName}, {"value", value}});
}
void GoogleAnalyticsScene::HandleFailComplete(const std::string& worldName, const std::string& trackName,
                                              const std::string& gameType, int metricInt) {
    AnalyticsLog::write("FailComplete",
                        {{"world", worldName}, {"track", trackName}, {"gameType", gameType}, {"metric", metricInt}});
}
void GoogleAnalyticsScene::HandleRaceStart() {
    AnalyticsLog::write("RaceStart", {{"label", RaceLabel(currentEntry())}});
}
// The label comes from the race type passed in, not from the garage's current selection as in
// HandleRaceStart.
void GoogleAnalyticsScene::HandleRaceFinishAction_Quest(int star, bool cleanRace, const GameType& gmtype) {
    AnalyticsLog::write("RaceFinish", {{"label", RaceLabel(gmtype)}, {"star", star}, {"cleanRace", cleanRace}});
}
void GoogleAnalyticsScene::HandleReplayFromPause() {
    AnalyticsLog::write("ReplayFromPause", {{"label", RaceLabel(currentEntry())}});
}

void GoogleAnalyticsScene::sceneLoaded(engine::Scene& scene) {
    if (scene.name() == "MainMenu") return;
    // The old pointer belongs to the previous scene; clearing it makes the routine look for the
    // new car.
    selectedCar = nullptr;
    startRoutine(carReport());
}

engine::Routine GoogleAnalyticsScene::carReport() {
    // a scene without a player car (the start-up scene) leaves this waiting until the next load
    co_await engine::until([this] {
        selectedCar = engine::GameObject::findWithTag("PlayerCar");
        return selectedCar != nullptr;
    });
    // the car's fitted items, as its record holds them
    const int car = GarageManager::selectedCarIndex;
    // This local lives in the coroutine's frame, so the reference into it below stays valid across
    // the pauses.
    auto records = SaveManager::GetCarJsonData();
    // An index outside the saved records ends the report before any line is written.
    if (car < 0 || car >= static_cast<int>(records.cars.size())) co_return;
    const auto& sel = records.cars[static_cast<std::size_t>(car)].selectedItemsDict;
    // A part with no entry in the record is reported as "0".
    auto item = [&](tuneTypeEnum t) {
        const auto* v = sel.find(t);
        return std::to_string(v ? *v : 0);
    };
    // The name is copied before the pauses, so the later lines do not touch a car that may have
    // gone with its scene.
    const std::string name = selectedCar ? selectedCar->name : std::string();
    LogCarEvent("Color", name, item(tuneTypeEnum::Color));
    // With the default pause of 1 second the three lines are written about 0, 1 and 2 seconds
    // after the car is found.
    co_await engine::seconds(carReportPause);
    LogCarEvent("Wheel", name, item(tuneTypeEnum::Wheel));
    co_await engine::seconds(carReportPause);
    LogCarEvent("Decal", name, item(tuneTypeEnum::Decal));
    co_await engine::seconds(carReportPause);
}

// Goes to the engine log, not to the analytics file.
void GAEventTracker::TrackEvent() {
    engine::Log::info("Event: " + category + " " + action + " " + label + " " + std::to_string(longt));
}

}  // namespace game
