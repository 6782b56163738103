/*
 * Converts speeds both ways with a quadratic whose coefficients are shared, mutable statics, so
 * changing them affects both directions until resetToDefaults runs.
 */
#include "game/core/SpeedEquationSolver.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"

namespace game {

float SpeedEquationSolver::a = 0.002f;
float SpeedEquationSolver::b = 0.643f;
float SpeedEquationSolver::c = 0.0f;
bool SpeedEquationSolver::pos = true;

float SpeedEquationSolver::GetSpeedToShow(float speed) {
    return a * speed * speed + b * speed;
}

// Solves a*v^2 + b*v + c = 0 with c = -y. With the defaults, 84.3 gives d = 1.087849, root 1.043,
// and 0.4 / 0.004 = 100; GetSpeedToShow(100) returns 84.3 again.
float SpeedEquationSolver::GetRealSpeed(float y) {
    c = -y;
    float d = b * b - 4.0f * a * c;
    if (d < 0.0f) return std::numeric_limits<float>::quiet_NaN();
    double root = std::sqrt(static_cast<double>(d));
    if (!pos) root = -root;
    return static_cast<float>((root - static_cast<double>(b)) / (2.0 * static_cast<double>(a)));
}

namespace {
const bool defined = engine::Engine::defineSubsystem(engine::SubsystemId::GameCore,
                                                     {nullptr, &SpeedEquationSolver::resetToDefaults});
}  // namespace

// Must repeat the initial values above.
void SpeedEquationSolver::resetToDefaults() {
    a = 0.002f;
    b = 0.643f;
    c = 0.0f;
    pos = true;
}

}  // namespace game
