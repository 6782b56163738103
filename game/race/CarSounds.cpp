/*
 * Turns the vehicle controller's state into engine revs, tyre squeal and nitro volume once per
 * frame, while crashes arrive through a signal. awake builds the sources and has to run before
 * onEnable, which needs vehicle_ to subscribe, and before route, which skips sources that are not
 * there. lateUpdate smooths the revs and the nitro level across frames but works out the slide
 * afresh each time.
 */
#include "game/race/CarSounds.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/audio/EngineSound.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"

namespace game {

namespace audio = engine::audio;

// copies (Instantiate) make their own sources
CarSounds::CarSounds(const CarSounds& o)
    : Component(o),
      idleRpm(o.idleRpm),
      maxRpm(o.maxRpm),
      slideFrom(o.slideFrom),
      slideFull(o.slideFull),
      squealVolume(o.squealVolume),
      crashVolume(o.crashVolume),
      nitroVolume(o.nitroVolume) {}

// Makes a 3D source under "CarAudio", creating that child on first use. It does not set looping:
// awake does so for the squeal and the nitro and leaves the crash as a single shot.
audio::AudioSource* CarSounds::loop(const char* name, const char* clip) {
    engine::Transform* home = transform().find("CarAudio");
    if (!home) home = &engine::GameObject::create("CarAudio", &transform())->transform();
    auto* src = engine::GameObject::create(name, home)->addComponent<audio::AudioSource>();
    src->clip = audio::SoundLibrary::get(clip);
    src->spatialBlend = 1.0f;
    src->minDistance = 5.0f;
    src->maxDistance = 250.0f;
    return src;
}

void CarSounds::awake() {
    vehicle_ = getComponent<engine::VehicleController>();
    squeal_ = loop("Tyres", "tyreSqueal");
    squeal_->loop = true;
    crash_ = loop("Crash", "crash");
    nitro_ = loop("Nitro", "nitro");
    nitro_->loop = true;
    // The loop() calls above have already made this child if it was missing, so the result needs
    // no fallback.
    engine::Transform* home = transform().find("CarAudio");
    auto* engineGO = engine::GameObject::create("Engine", home);
    auto* src = engineGO->addComponent<audio::AudioSource>();
    src->spatialBlend = 1.0f;
    src->minDistance = 5.0f;
    engine_ = engineGO->addComponent<audio::EngineSound>();
    engine_->idleRpm = idleRpm;
    engine_->maxRpm = maxRpm;
}

audio::AudioSource* CarSounds::engineSource() const {
    return engine_ ? engine_->source() : nullptr;
}

void CarSounds::route(const std::shared_ptr<audio::AudioMixerGroup>& car,
                      const std::shared_ptr<audio::AudioMixerGroup>& nitro) {
    for (audio::AudioSource* s : {squeal_, crash_, engineSource()})
        if (s) s->outputAudioMixerGroup = car;
    // Set on the synth as well, so the group is passed on even when engineSource() is null and the
    // loop above skipped it.
    if (engine_) engine_->output = car;
    if (nitro_) nitro_->outputAudioMixerGroup = nitro ? nitro : car;
}

void CarSounds::onEnable() {
    // The callback captures this, so the subscription is held only while the component is enabled;
    // onDisable resets it.
    if (vehicle_) crashSub_ = vehicle_->onCrash.subscribe([this](engine::GameObject* g) { crashed(g); });
}
void CarSounds::onDisable() {
    crashSub_.reset();
}

void CarSounds::crashed(engine::GameObject*) {
    if (!crash_) return;
    crash_->volume = crashVolume;
    crash_->play();
}

void CarSounds::lateUpdate() {
    // awake sets engine_ after the other sources, so a non-null engine_ means squeal_ and nitro_
    // are set too.
    if (!vehicle_ || !engine_) return;
    const float dt = engine::Time::deltaTime();
    const engine::DrivetrainSettings s = vehicle_->drivetrainSettings();
    const float fwd = vehicle_->forwardSpeed();
    const int gears = std::max(1, s.totalGears);
    const int gear = vehicle_->currentGear();
    // the revs climb through a gear to the next shift point and fall back after it
    float share = 0;
    // In forward gears the shift point is the gear's even part of the top speed. With top speed
    // 60, 5 gears and gear 1 it is 24, so a speed of 18 gives a share of 0.75 and a target of 5475
    // rpm at the default range. Rolling backwards in a forward gear clamps to idle.
    if (gear < 0)
        share = std::abs(fwd) / std::max(1.0f, s.reverseTopSpeed);
    else
        share = fwd / std::max(1.0f, vehicle_->effectiveTopSpeed() * (gear + 1) / gears);
    float target = idleRpm + (maxRpm - idleRpm) * std::clamp(share, 0.0f, 1.0f);
    const float throttle = vehicle_->isBoosting() ? 1.0f : std::clamp(vehicle_->input.throttle, 0.0f, 1.0f);
    // revving against the brakes or in the air: the engine runs free
    if (!vehicle_->isGrounded()) target = std::max(target, idleRpm + (maxRpm - idleRpm) * 0.8f * throttle);
    // The first frame jumps straight to the target. Later ones close 12 * dt of the gap, 20% at 60
    // fps, and the cap of 1 keeps a long frame from overshooting.
    rpm_ = rpm_ <= 0 ? target : rpm_ + (target - rpm_) * std::min(1.0f, 12.0f * dt);
    engine_->rpm = rpm_;
    engine_->throttle = throttle;
    if (auto* src = engine_->source()) {
        // play and stop are called only on a change of state, so a running note is not restarted
        // each frame.
        if (!vehicle_->engineRunning && src->isPlaying())
            src->stop();
        else if (vehicle_->engineRunning && !src->isPlaying() && src->clip)
            src->play();
    }

    // a slide: sideways speed of a car on its wheels
    slide_ = 0;
    if (auto* rb = vehicle_->rigidbody(); rb && vehicle_->isGrounded()) {
        const float sideways = std::abs(glm::dot(rb->velocity(), transform().right()));
        // With the defaults, 5.75 m/s sideways gives (5.75 - 2.5) / 6.5 = 0.5, so volume 0.4 and
        // pitch 1.025. The 0.1 floor avoids dividing by zero when both limits are equal.
        slide_ = std::clamp((sideways - slideFrom) / std::max(0.1f, slideFull - slideFrom), 0.0f, 1.0f);
    }
    squeal_->volume = squealVolume * slide_;
    squeal_->pitch = 0.9f + 0.25f * slide_;
    if (slide_ > 0.01f && !squeal_->isPlaying())
        squeal_->play();
    else if (slide_ <= 0.01f && squeal_->isPlaying())
        squeal_->stop();

    // the nitro's rush fades in and out with the boost
    nitroLevel_ = engine::math::moveTowards(nitroLevel_, vehicle_->isBoosting() ? 1.0f : 0.0f, 6.0f * dt);
    // The level moves by 6 per second, so a full fade takes about a sixth of a second. The source
    // stops once the level is back at 0, which lets the tail be heard.
    nitro_->volume = nitroVolume * nitroLevel_;
    if (nitroLevel_ > 0 && !nitro_->isPlaying())
        nitro_->play();
    else if (nitroLevel_ <= 0 && nitro_->isPlaying())
        nitro_->stop();
}

}  // namespace game
