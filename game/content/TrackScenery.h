#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/content/TrackData.h"
#include "game/content/TrackLook.h"

namespace engine {
class Transform;
}

namespace game::content {

// Scenery is worked out at load time from the track's centre line, so the track generators stay
// the road's alone; the same track always gets the same scenery.
struct SceneryItem {
    enum class Kind {
        Tree,
        Pine,
        Palm,
        Bush,
        Rock,
        Cactus,
        Mesa,
        House,
        Tower,  // a block of flats / the airport's control tower
        Warehouse,
        Grandstand,  // seats facing the road, with its crowd
        Fence,       // one 6 m section along the road
        LampPost,
        Billboard,
        Cone,
        TyreStack,
        Hangar,
        Plane,
        Boat,
        Pillar,      // under a raised stretch of road
        Parapet,     // the stone side of a bridge where the road crosses water
        Footbridge,  // over a canal
    };
    Kind kind = Kind::Tree;
    engine::vec3 position{0};  // on the ground
    float yaw = 0;             // degrees; +z of the model turns to face this way
    float scale = 1;
    float radius = 1;  // footprint, metres
    float length = 0;  // fences and parapets: metres along
};

// Water beside the road: a lake off one side of the track (Lake Shore) or a canal crossing it (Canal).
struct WaterArea {
    enum class Shape { None, Lake, Canal } shape = Shape::None;
    engine::vec2 center{0};   // world x, z
    engine::vec2 axis{1, 0};  // a canal's direction
    engine::vec2 radii{0};    // a lake's half-extents along x and z; a canal's half-width in x
    float level = 0;          // the water surface's height
    // 1 inside the water, 0 on land, between on the shore
    float depthAt(float x, float z) const;
};

struct TrackSceneryPlan {
    std::vector<SceneryItem> items;
    WaterArea water;
    float groundY = 0;
    engine::vec3 roadMin{0}, roadMax{0};  // the road's bounds; the ground reaches 300 m past them
};

// Where everything stands: beside the road and outside its walls, never on it; the ground is
// the flat sheet at `groundY`.
TrackSceneryPlan planScenery(const TrackData& data, const TrackGeometry& geometry, const WorldLook& look,
                             float groundY);

// Builds the plan's meshes under `parent`: merged into one mesh per 120 m square so the whole
// scenery draws in a few dozen batches, plus the water and its shore. Nothing here collides.
void buildScenery(const TrackSceneryPlan& plan, const TrackData& data, const WorldLook& look,
                  engine::Transform* parent);
// Whether a track scene gets its scenery: not in headless runs, where nobody sees it.
bool sceneryWanted();

// Clearance of points (x, z) from the road's outer wall faces, in metres (negative on the road),
// up to 60 m.
std::vector<float> clearancesFromRoad(const TrackData& data, const TrackGeometry& g,
                                      const std::vector<engine::vec2>& points);

}  // namespace game::content
