#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Collider;
}  // namespace engine

namespace game {

// On the track's "Props": what the props left of the race report, the ones the player's car set
// off. Props take no part in the race rules; this is a tally, not a score.
class TrackProps : public engine::Component {
  public:
    // Pieces and shards: they fall on the road and bounce off the walls but pass through the cars.
    static constexpr int DebrisLayer = 9;

    int propsBroken = 0;

    // Called by a prop that broke or went off; counts it when the player's car did it.
    static void setOff(engine::Component& prop, bool byPlayer);
    // The collider belongs to the player's car (its body is tagged "PlayerCarCollider").
    static bool isPlayerCar(engine::Collider& c);
};

// Gives the track's props their behaviour: crates and cones break (Fracture_T), barrels explode
// (Explosion, with the effect and its sound), and each barrel group gets a spinning warning sign
// at the roadside spot given for its barrels (`signSpots`, one per prop; none: no signs).
void fitTrackProps(engine::GameObject* propsRoot, const std::vector<engine::GameObject*>& props,
                   const std::vector<engine::vec3>& signSpots = {});

}  // namespace game
