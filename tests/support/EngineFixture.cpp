/*
 * Gives each test a freshly reset engine and a log sink that appends to logLines, which countLog
 * and logged then search. The sink captures this, so TearDown must detach it before the fixture is
 * destroyed.
 */
#include "tests/support/EngineFixture.h"

namespace testsupport {

void EngineTest::SetUp() {
    engine::Engine::reset();
    logLines.clear();
    engine::Log::setMinimumLevel(engine::LogLevel::Info);
    engine::Log::setSink([this](engine::LogLevel l, std::string_view t) {
        logLines.push_back({l, std::string(t)});
    });
}

void EngineTest::TearDown() {
    engine::Engine::reset();
    engine::Log::resetSink();
}

void EngineTest::step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine::Engine::step(dt);
}

void EngineTest::run(float seconds, float dt) {
    // Adding 0.5 before the cast rounds to the nearest frame, so a quotient just under 50 still
    // gives 50 frames for 1 second at 0.02.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    step(frames, dt);
}

engine::Scene& EngineTest::loadScene(const std::string& name, engine::SceneManager::Builder builder) {
    // a test may build one name twice with different builders
    engine::SceneManager::unregisterScene(name);
    engine::SceneManager::registerScene(name, std::move(builder), "the test");
    engine::SceneManager::loadScene(name);
    return engine::SceneManager::activeScene();
}

// Needs the whole text to match, while logged accepts a substring at any level.
int EngineTest::countLog(engine::LogLevel level, const std::string& text) const {
    int n = 0;
    for (auto& l : logLines)
        if (l.level == level && l.text == text) ++n;
    return n;
}

bool EngineTest::logged(const std::string& text) const {
    for (auto& l : logLines)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace testsupport
