#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Collider;
}  // namespace engine

namespace game {

// A breakable prop: the player's car drives into its trigger box and the whole model gives way to
// its pieces, which fall under physics until the prop goes 2 s later. AI cars leave it standing.
class Fracture_T : public engine::Component {
  public:
    engine::GameObject* wholeObject = nullptr;
    engine::GameObject* objectPartsParent = nullptr;
    float explodeRadius = 5;
    float explodePower = 10;

    bool broken() const { return broken_; }

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;
    // Pushes every body within explodeRadius of `point` at the end of this frame (the pieces are
    // only in the world once their parent is active).
    void Explode(engine::vec3 point);

  private:
    void knockPieces(engine::Collider& car);
    engine::Routine ExplodeAtEndOfFrame(engine::vec3 point);
    bool broken_ = false;
};

// The push both kinds of prop give their pieces: every body with a collider within `radius` of
// `point` once, lifted as if the blast sat 3 m lower. One-off, so an impulse.
void pushBodiesAround(engine::vec3 point, float radius, float power);

}  // namespace game
