#pragma once

namespace game {

// Conversion between the speed the game shows and the vehicle controller's speed:
// shown = a*v^2 + b*v, and its inverse.
class SpeedEquationSolver {
  public:
    static inline float a = 0.002f;
    static inline float b = 0.643f;
    static inline float c = 0.0f;   // -y of the last GetRealSpeed call
    static inline bool pos = true;  // take the + root

    static float GetSpeedToShow(float speed);
    // NaN when no real root exists (y below about -51.68).
    static float GetRealSpeed(float y);

    static void resetToDefaults();
};

}  // namespace game
