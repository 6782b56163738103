/*
 * Answers questions about the shipped tracks and cars, finds a race's entry in the world design,
 * and builds a track's objects for a race scene. It keeps no state of its own: each query asks the
 * content classes again. A full build runs in two steps, the ground first, which returns a fresh
 * TrackObjects, then one template per shipped car appended to it.
 */
#include "game/race/TrackContent.h"

#include <algorithm>

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/content/CarTemplates.h"
#include "game/content/TrackBuilder.h"
#include "game/content/TrackData.h"
#include "game/data/WorldContainer.h"
#include "game/garage/GarageCars.h"
#include "game/race/CarRaceParts.h"
#include "game/race/TrackProps.h"

namespace game {

std::vector<std::string> trackNames() {
    return content::TrackData::shippedTracks();
}

int trackIndex(const std::string& name) {
    auto tracks = content::TrackData::shippedTracks();
    auto it = std::find(tracks.begin(), tracks.end(), name);
    return it == tracks.end() ? -1 : static_cast<int>(it - tracks.begin());
}

bool trackExists(const std::string& name) {
    // The first track has index 0, so the test must be >= 0 and not a plain truth test.
    return trackIndex(name) >= 0;
}

int gateCount(const std::string& name) {
    return static_cast<int>(content::TrackData::load(name).gates.size());
}

int carCount() {
    return static_cast<int>(content::CarDesign::shippedCars().size());
}

GameType raceEntry(const std::string& track, GameTypes type, Difficulty difficulty) {
    const auto worlds = WorldContainer::LoadDesign(engine::Application::contentPath());
    for (std::size_t w = 0; w < worlds.size(); ++w)
        for (std::size_t t = 0; t < worlds[w].trackContainer.size(); ++t) {
            const Track& tr = worlds[w].trackContainer[t];
            if (tr.sceneNameToLoad != track) continue;
            // Only the first track with this scene name is searched. If its list lacks the entry,
            // the throw after this loop ends the search without trying other worlds.
            for (std::size_t g = 0; g < tr.gameTypeContainer.size(); ++g) {
                // A copy, so the indices and the level cap written below do not alter the loaded
                // design.
                GameType e = tr.gameTypeContainer[g];
                if (e.gameType != type || e.difficulty != difficulty) continue;
                e.worldIndex = static_cast<int>(w);
                e.trackIndex = static_cast<int>(t);
                e.gameTypeIndex = static_cast<int>(g);
                e.aiLevelCap = worlds[w].aiLevelCap;
                return e;
            }
            throw std::runtime_error(std::string(WorldContainer::kFile) + ": track '" + track +
                                     "' offers no " + std::string(enumName(type)) + " at " +
                                     std::string(enumName(difficulty)));
        }
    throw std::runtime_error(std::string(WorldContainer::kFile) + ": no world holds the track '" + track +
                             "'");
}

TrackObjects buildTrackGround(const std::string& name) {
    TrackObjects out;
    content::BuiltTrack track = content::buildTrack(name);
    // Null when the track has no start object, so users of playerStart must test it.
    out.playerStart = track.playerCarPosition ? &track.playerCarPosition->transform() : nullptr;
    out.miniMap = track.miniMap;
    const auto& mp = track.miniMapPlacement;
    // Filled by position: the order here has to match the member order of MiniMapCoordinates.
    out.miniMapPlacement = {mp.x, mp.y, mp.rotation, mp.width, mp.height};
    // The props are taken to share one parent, so the first one's parent serves as their root. No
    // sign spots are passed, so this path builds no warning signs.
    if (!track.props.empty())
        fitTrackProps(&track.props.front()->transform().parent()->gameObject(), track.props);
    return out;
}

// Templates are appended, so cars must be added in ascending index order for a template's place in
// the list to equal its car index.
void addCarTemplate(TrackObjects& objects, int car) {
    const auto design = content::CarDesign::load(car);
    // the garage's car: its CarSpecs dress each copy in the profile's paint and tiers
    auto* tmpl = garage::buildCarTemplateWithSpecs(car, content::CarRole::Player);
    fitRaceParts(*tmpl, design, true);
    objects.carTemplates.push_back(tmpl);
}

TrackObjects buildTrackObjects(const std::string& name) {
    TrackObjects out = buildTrackGround(name);
    for (int i = 0; i < carCount(); ++i) addCarTemplate(out, i);
    return out;
}

}  // namespace game
