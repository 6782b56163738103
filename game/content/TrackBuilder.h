#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "game/content/TrackData.h"
#include "game/content/TrackLook.h"

namespace engine {
class RacingLine;
}

namespace game::content {

// Where the track's mini-map picture sits, in world metres: the picture covers `width` x
// `height` metres centred on (x, y) = world (x, z), unrotated. The mini-map scales it by its
// world-to-map factor like the car icons.
struct TrackMiniMapPlacement {
    float x = 0, y = 0, rotation = 0, width = 0, height = 0;
};

// What buildTrack made, for the scene builder that goes on to add the race components.
struct BuiltTrack {
    TrackData data;
    TrackGeometry geometry;
    engine::GameObject* root = nullptr;                // "Track"
    engine::GameObject* checkPointList = nullptr;      // tagged "CheckPointList"; "CheckPoint" children
    engine::GameObject* timeChallangeGates = nullptr;  // "Time Challange Gates"; "TimeChallangeGate" children
    engine::GameObject* speedTraps = nullptr;          // "Speed Traps"; "SpeedTrap" children
    engine::GameObject* playerCarPosition = nullptr;   // "Player Car Position"
    std::array<engine::GameObject*, 4> aiCarPositions{};  // "AI Car Position 0" .. "3"
    engine::GameObject* finishMiniMap = nullptr;          // "Finish MiniMap"
    engine::RacingLine* racingLine = nullptr;             // on "AI Racing Line"
    std::vector<engine::GameObject*> props;               // "Props" children: trigger box, "Whole", "Parts"
    float lengthKm = 0;                                   // start line to finish line
    std::shared_ptr<engine::Image> miniMap;               // top-down picture of the road
    TrackMiniMapPlacement miniMapPlacement;
    WorldLook look;  // the track's world: its ground, sky and fog
};

// Builds a track scene's objects from content/tracks/<trackName>.json into the active scene:
// road, shoulders, walls and ground (MeshRenderer + static MeshCollider each), the checkpoint,
// gate and speed-trap triggers (layer 2), the start positions, the finish marker, the AI racing
// line and the props. Installs the physics world. The track's scene (game::registerTrackScenes)
// calls it before the race objects; tools call it inside their own scene builders.
//
// Bad track data throws ContentError with the file and the field in its message.
BuiltTrack buildTrack(const std::string& trackName);

}  // namespace game::content
