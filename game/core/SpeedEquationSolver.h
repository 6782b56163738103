#pragma once

namespace game {

// Conversion between the speed the game shows and the vehicle controller's speed:
// shown = a*v^2 + b*v, and its inverse.
class SpeedEquationSolver {
  public:
    // defined in the .cpp, so whoever changes them also links their reset
    static float a;   // 0.002
    static float b;   // 0.643
    static float c;   // -y of the last GetRealSpeed call
    static bool pos;  // take the + root

    static float GetSpeedToShow(float speed);
    // NaN when no real root exists (y below about -51.68).
    static float GetRealSpeed(float y);

    static void resetToDefaults();
};

}  // namespace game
