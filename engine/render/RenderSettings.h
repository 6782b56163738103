#pragma once
#include "engine/core/Math.h"

namespace engine {

// Scene-wide look: sky, fog and ambient light. Scene builders set these; the backend reads them
// every frame, so changes show at once.
class RenderSettings {
  public:
    enum class FogMode { Linear, Exponential, ExponentialSquared };

    struct State {
        vec4 skyColor{0.45f, 0.66f, 0.9f, 1};          // top of the sky
        vec4 skyHorizonColor{0.78f, 0.86f, 0.94f, 1};  // towards the horizon
        vec4 ambientLight{0.42f, 0.44f, 0.48f, 1};
        bool fog = false;
        FogMode fogMode = FogMode::Linear;
        vec4 fogColor{0.78f, 0.86f, 0.94f, 1};
        float fogDensity = 0.01f;
        float fogStartDistance = 60.0f;
        float fogEndDistance = 400.0f;
        // The sky picture: a sun disc where this points (towards the sun, world space) and clouds
        // over this share of the sky (0 clear, 1 overcast).
        vec3 sunDirection{0.0f, 0.4f, 1.0f};
        float cloudCover = 0.4f;
    };
    static State& state();
    static void reset();
};

// The engine quality levels the settings panel picks from. Levels 6 to 11 are the game's:
// even levels draw no real-time shadows, odd levels do; 6-7 no anti-aliasing, 8-9 2x, 10-11 4x.
// Levels below 6 are the cheapest look (no shadows, no anti-aliasing, no reflections).
class QualitySettings {
  public:
    struct Level {
        const char* name;
        bool shadows;
        int shadowResolution;  // texels per side of the sun's shadow map
        float shadowDistance;  // metres from the camera that get shadows
        int antiAliasing;      // multisample count, 0 off
        bool reflections;      // reflection probes and body gloss reflections
        bool softParticles;    // particles fade where they meet geometry (cheap stand-in)
    };
    static constexpr int MinLevel = 0;
    static constexpr int MaxLevel = 11;

    static const Level& level(int index);  // clamped to the valid range
    static int getQualityLevel();
    static const Level& current() { return level(getQualityLevel()); }
    // Out-of-range values are clamped. Anti-aliasing is a property of the window's surface: with
    // applyExpensiveChanges the backend rebuilds what it must; otherwise it waits for the next start.
    static void setQualityLevel(int index, bool applyExpensiveChanges = true);
    // Bumped by every change so the backend notices it.
    static unsigned version();
    static bool expensiveChangesRequested();
    static void reset();
};

}  // namespace engine
