#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/core/GameType.h"
#include "game/core/MiniMapCoordinates.h"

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
    MiniMapCoordinates miniMapPlacement;            // where that picture lies, world metres
};

// The shipped tracks in their order; each is also the name of its scene.
std::vector<std::string> trackNames();
bool trackExists(const std::string& name);
// Position of the track among the shipped ones, -1 when unknown.
int trackIndex(const std::string& name);
int carCount();
// Number of Time Challenge gates of the track.
int gateCount(const std::string& name);
// The world design's entry for racing `track` (its scene name) as `type` at `difficulty`: the
// world, the track within it and the entry's place in the track's list, as the menu would hand it
// over, with the world's AI level cap. Throws std::runtime_error naming content/worlds.json when
// the design has no such track or entry.
GameType raceEntry(const std::string& track, GameTypes type, Difficulty difficulty);
// Builds the track's objects and the player car templates into the active scene.
TrackObjects buildTrackObjects(const std::string& name);
// Its two parts, for a build spread over frames: the track alone, then one car template at a time.
TrackObjects buildTrackGround(const std::string& name);
void addCarTemplate(TrackObjects& objects, int car);

}  // namespace game
