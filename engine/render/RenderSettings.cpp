/*
 * Stores the scene look and the chosen quality level as process-wide state that starts from the
 * defaults in the structs. Both resets are registered with the engine's Render subsystem, so they
 * restore those defaults by assigning a fresh struct.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

RenderSettings::State& RenderSettings::state() {
    static State s;
    return s;
}
void RenderSettings::reset() {
    state() = State{};
}

namespace {
// The position in the table is the level number, so it needs an entry for each index from MinLevel
// to MaxLevel; level() clamps to those bounds, not to the table's size.
const QualitySettings::Level kLevels[] = {
    {"Fastest", false, 0, 0, 0, false, false},   {"Fast", false, 0, 0, 0, false, false},
    {"Simple", false, 0, 0, 0, false, false},    {"Good", false, 0, 0, 0, false, false},
    {"Beautiful", false, 0, 0, 0, false, false}, {"Fantastic", false, 0, 0, 0, false, false},
    {"Level 6", false, 0, 0, 0, true, false},    {"Level 7", true, 1024, 50, 0, true, false},
    {"Level 8", false, 0, 0, 2, true, false},    {"Level 9", true, 2048, 70, 2, true, false},
    {"Level 10", false, 0, 0, 4, true, true},    {"Level 11", true, 2048, 90, 4, true, true},
};
struct QState {
    int level = 7;
    unsigned version = 1;
    bool expensive = true;
};
QState& qs() {
    static QState s;
    return s;
}
}  // namespace

const QualitySettings::Level& QualitySettings::level(int index) {
    return kLevels[std::clamp(index, MinLevel, MaxLevel)];
}
int QualitySettings::getQualityLevel() {
    return qs().level;
}
void QualitySettings::setQualityLevel(int index, bool applyExpensiveChanges) {
    // Asking for 20 stores 11. The version rises even if the level stays the same.
    qs().level = std::clamp(index, MinLevel, MaxLevel);
    qs().expensive = applyExpensiveChanges;
    ++qs().version;
}
unsigned QualitySettings::version() {
    return qs().version;
}
bool QualitySettings::expensiveChangesRequested() {
    return qs().expensive;
}
void QualitySettings::reset() {
    qs() = QState{};
}

}  // namespace engine

namespace {
// Runs during static initialisation; the second registration happens only if the first returns
// true.
const bool defined =
    engine::Engine::defineSubsystem(engine::SubsystemId::Render, {nullptr, &engine::RenderSettings::reset}) &&
    engine::Engine::defineSubsystem(engine::SubsystemId::Render, {nullptr, &engine::QualitySettings::reset});
}  // namespace
