/*
 * Shows a short colour flash by fading an image over several frames in a routine. The first
 * component to wake becomes the shared instance, and a later one destroys its own object. Flash()
 * stops a fade that is still running before starting another, so two routines never write the
 * image at once.
 */
#include "game/race/ScreenFlash.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace game {

ScreenFlash* ScreenFlash::instance = nullptr;

namespace {
const bool defined = engine::Engine::defineSubsystem(engine::SubsystemId::Race,
                                                     {nullptr, [] { ScreenFlash::instance = nullptr; }});
}  // namespace

void ScreenFlash::awake() {
    if (instance && instance != this) {
        engine::destroy(&gameObject());
        return;
    }
    instance = this;
    flash = getComponent<engine::ui::Image>();
}

void ScreenFlash::onDestroy() {
    // A duplicate being destroyed must not clear the pointer to the one in use.
    if (instance == this) instance = nullptr;
}

void ScreenFlash::Flash() {
    if (running_) stopRoutine(running_);
    running_ = startRoutine(FlashAnimation());
}

engine::Routine ScreenFlash::FlashAnimation() {
    isFlashing = true;
    if (flash) flash->color = originalColor;
    float t = 0;
    while (t < 1) {
        // Each frame closes 30% of the remaining gap, so alpha goes 0.6, 0.42, 0.294 and so on.
        if (flash) flash->color = flash->color + (fadeColor - flash->color) * 0.3f;
        co_await engine::nextFrame();
        // t counts in units of 0.3 s, so the loop ends after about that long, however many frames
        // it takes.
        t += engine::Time::deltaTime() / 0.3f;
    }
    isFlashing = false;
    running_ = {};
}

}  // namespace game
