#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace testsupport {

struct LogLine {
    engine::LogLevel level;
    std::string text;
};

// Resets the engine (and every registered static holder) around each test, captures the engine
// log, and steps frames with a fixed dt.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `frames` frames of `dt` seconds each.
    void step(int frames = 1, float dt = 0.02f);
    // Runs frames until `seconds` of unscaled time have passed.
    void run(float seconds, float dt = 0.02f);
    // Registers and loads a scene built by `builder`.
    engine::Scene& loadScene(const std::string& name, engine::SceneManager::Builder builder);

    std::vector<LogLine> logLines;
    int countLog(engine::LogLevel level, const std::string& text) const;
    bool logged(const std::string& text) const;
};

}  // namespace testsupport
