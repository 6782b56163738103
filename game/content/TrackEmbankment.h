#pragma once
#include "game/content/TrackData.h"
#include "game/content/TrackLook.h"
#include "game/content/TrackScenery.h"

namespace engine {
class Transform;
}

namespace game::content {

// What holds the road up where it runs above the ground: banks of the world's ground sloping
// from the walls' outer faces down to the ground sheet (steep concrete sides where the ground is
// concrete), so no raised stretch floats over bare ground. Where another stretch of road or
// water passes beneath, the road is a bridge instead: its deck gets an underside and the bank
// ends in a face across it. Drawn only; nothing here collides.
struct EmbankmentStats {
    int banked = 0;   // samples with a bank under them
    int bridged = 0;  // raised samples left open as a bridge
};
EmbankmentStats buildEmbankments(const TrackData& data, const TrackGeometry& geometry, const WorldLook& look,
                                 const WaterArea& water, float groundY, engine::Transform* parent);

}  // namespace game::content
