#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {
class VehicleController;
namespace audio {
class AudioSource;
class EngineSound;
class AudioMixerGroup;
}  // namespace audio
}  // namespace engine

namespace game {

// A car's own sounds, from its vehicle controller: the engine note by RPM (revs climb through
// each gear and drop at the shift), the tyres squealing in a slide, a crash on every hit the
// controller counts as one, and the nitro's rush while boosting. Put on the car's root; the
// sources sit under its "CarAudio" child (made when missing) and are 3D, heard from the camera.
class CarSounds : public engine::Component {
  public:
    float idleRpm = 900, maxRpm = 7000;
    float slideFrom = 2.5f;  // m/s of sideways speed where the squeal starts
    float slideFull = 9.0f;  // ... and where it is at full volume
    float squealVolume = 0.8f, crashVolume = 1.0f, nitroVolume = 0.7f;

    CarSounds() = default;
    CarSounds(const CarSounds& o);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    // What the sounds follow, for tests and the mixer: revs, how hard the tyres slide (0..1).
    float rpm() const { return rpm_; }
    float slide() const { return slide_; }
    engine::audio::AudioSource* engineSource() const;
    engine::audio::AudioSource* squealSource() const { return squeal_; }
    engine::audio::AudioSource* crashSource() const { return crash_; }
    engine::audio::AudioSource* nitroSource() const { return nitro_; }

    // Sends the car's sounds through the mixer: the engine, tyres and crash to `car`, the nitro
    // to `nitro` (the car's volume setting sits on those groups).
    void route(const std::shared_ptr<engine::audio::AudioMixerGroup>& car,
               const std::shared_ptr<engine::audio::AudioMixerGroup>& nitro);

  private:
    engine::audio::AudioSource* loop(const char* name, const char* clip);
    void crashed(engine::GameObject*);
    engine::VehicleController* vehicle_ = nullptr;
    engine::audio::EngineSound* engine_ = nullptr;
    engine::audio::AudioSource *squeal_ = nullptr, *crash_ = nullptr, *nitro_ = nullptr;
    engine::Signal<engine::GameObject*>::Subscription crashSub_;
    float rpm_ = 0, slide_ = 0, nitroLevel_ = 0;
};

}  // namespace game
