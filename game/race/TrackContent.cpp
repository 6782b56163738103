#include "game/race/TrackContent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/content/CarTemplates.h"
#include "game/content/TrackBuilder.h"
#include "game/content/TrackData.h"

namespace game {

int trackIndex(const std::string& name) {
    auto tracks = content::TrackData::shippedTracks();
    auto it = std::find(tracks.begin(), tracks.end(), name);
    return it == tracks.end() ? -1 : static_cast<int>(it - tracks.begin());
}

bool trackExists(const std::string& name) {
    return trackIndex(name) >= 0;
}

int gateCount(const std::string& name) {
    return static_cast<int>(content::TrackData::load(name).gates.size());
}

int carCount() {
    return static_cast<int>(content::CarDesign::shippedCars().size());
}

TrackObjects buildTrackObjects(const std::string& name) {
    TrackObjects out;
    content::BuiltTrack track = content::buildTrack(name);
    out.playerStart = track.playerCarPosition ? &track.playerCarPosition->transform() : nullptr;
    for (int i = 0; i < carCount(); ++i) out.carTemplates.push_back(content::buildCarTemplate(i, content::CarRole::Player));
    return out;
}

}  // namespace game
