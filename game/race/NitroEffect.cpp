/*
 * Switches the visible and audible side of a boost on and off, and measures how long it lasted.
 * Awake gathers the particle systems below this object, NitroOn starts them and notes the time,
 * and NitroOff stops them and reports the duration for the player's car.
 */
#include "game/race/NitroEffect.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/EventManager.h"
#include "game/race/RaceCarCamera.h"

namespace game {

namespace {
// Goes depth first through the children at every level; a particle system on the starting object
// itself is not included.
void collect(engine::Transform& t, std::vector<engine::ParticleSystem*>& out) {
    for (auto* c : t.children()) {
        if (auto* ps = c->gameObject().getComponent<engine::ParticleSystem>()) out.push_back(ps);
        collect(*c, out);
    }
}
}  // namespace

void NitroEffect::awake() {
    if (!raceCamera)
        if (auto* go = engine::GameObject::find("RaceMainCamera"))
            raceCamera = go->getComponent<RaceCarCamera>();
    particles.clear();
    collect(transform(), particles);
}

void NitroEffect::NitroOn() {
    for (auto* ps : particles) {
        if (ps->startDelay == 0) ps->startDelay = 0.01f;
        ps->play();
    }
    if (nitroStartSound) nitroStartSound->play();
    if (isPlayer) {
        // Looks again in case the camera could not be found during awake.
        if (!raceCamera)
            if (auto* go = engine::GameObject::find("RaceMainCamera"))
                raceCamera = go->getComponent<RaceCarCamera>();
        if (raceCamera) raceCamera->nitroOn = true;
    }
    nitroTime = engine::Time::time();
    isNitroDrained = false;
}

void NitroEffect::NitroOff() {
    for (auto* ps : particles) ps->stop();
    if (nitroStartSound) nitroStartSound->stop();
    if (isPlayer && raceCamera) raceCamera->nitroOn = false;
    // NitroOff can run twice for one boost, when the tank runs dry and again when the button is
    // released. The flag lets only the first call report: on at 10 s and off at 12.5 s gives 2.5,
    // while a second call would measure from a nitroTime of 0.
    if (!isNitroDrained) {
        const float boosted = engine::Time::time() - nitroTime;
        if (isPlayer && boosted >= 0.01f) EventManager::Nitro_Quest(boosted);
        isNitroDrained = true;
    }
    nitroTime = 0;
}

}  // namespace game
