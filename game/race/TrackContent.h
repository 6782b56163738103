#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {
struct Image;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

// What a race scene takes from the track and car design data.
struct TrackObjects {
    std::vector<engine::GameObject*> carTemplates;  // garage order
    engine::Transform* playerStart = nullptr;       // "Player Car Position"
    std::shared_ptr<engine::Image> miniMap;         // top-down picture of the road
};

bool trackExists(const std::string& name);
// Position of the track among the shipped ones, -1 when unknown.
int trackIndex(const std::string& name);
int carCount();
// Number of Time Challenge gates of the track.
int gateCount(const std::string& name);
// Builds the track's objects and the player car templates into the active scene.
TrackObjects buildTrackObjects(const std::string& name);

}  // namespace game
