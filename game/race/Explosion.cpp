/*
 * Sets off an explosive prop when a collider tagged "BodyTrigger" enters it, then removes the
 * prop. The burst is a separate object that plays its particles, pushes nearby bodies once and
 * destroys itself after its lifetime.
 */
#include "game/race/Explosion.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/race/Fracture_T.h"
#include "game/race/TrackProps.h"

namespace game {

namespace {
// A one-shot sound where something happened, gone when it has played.
void playClipAtPoint(const std::shared_ptr<engine::audio::AudioClip>& clip, engine::vec3 at, float volume) {
    if (!clip) return;
    auto* go = engine::GameObject::create("One shot audio");
    go->transform().setPosition(at);
    auto* src = go->addComponent<engine::audio::AudioSource>();
    src->clip = clip;
    src->volume = volume;
    src->spatialBlend = 1;
    src->play();
    // The sound has its own object, so it outlasts the prop; the extra 0.1 s keeps the end from
    // being cut.
    engine::destroy(go, clip->length() + 0.1f);
}
}  // namespace

void Explosion::onTriggerEnter(engine::Collider& other) {
    // A car can bring in more than one trigger, and wentOff_ lets only the first set the prop off.
    if (wentOff_ || !other.gameObject().compareTag("BodyTrigger")) return;
    wentOff_ = true;
    const engine::vec3 at = transform().position();
    playClipAtPoint(myClip, at, 0.5f);
    if (explosion) engine::instantiate(*explosion, at, transform().rotation())->setActive(true);
    // Called before destroy, since it is handed this component.
    TrackProps::setOff(*this, TrackProps::isPlayerCar(other));
    engine::destroy(&gameObject());
}

void ExplosionBurst::start() {
    for (auto* ps : gameObject().getComponentsInChildren<engine::ParticleSystem>()) ps->play();
    pushBodiesAround(transform().position(), explodeRadius, explodePower);
    engine::destroy(&gameObject(), lifetime);
}

}  // namespace game
