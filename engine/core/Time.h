#pragma once

namespace engine {

// Frame and physics-step time. The main loop (Engine::step) advances it; game code only reads it.
// Pausing sets the scale to 0.00001, which all but stops scaled time and every scaled wait.
class Time {
  public:
    // Inside FixedUpdate this is the fixed step, as physics code expects.
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    static float timeScale();
    static void setTimeScale(float scale);
    static float time();  // scaled seconds since start
    static double timeAsDouble();
    static float unscaledTime();
    static float fixedTime();
    static int frameCount();
    // Longest frame the fixed steps catch up on; longer frames are clamped to it.
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float seconds);
    static bool inFixedTimeStep();

    struct State {
        double time = 0, unscaledTime = 0, fixedTime = 0;
        float deltaTime = 0, unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f, timeScale = 1.0f, maximumDeltaTime = 1.0f / 3.0f;
        int frameCount = 0;
        bool inFixedStep = false;
    };
    static State& state();  // for the main loop and the test fixture
    static void reset();
};

}  // namespace engine
