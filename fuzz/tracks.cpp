// content/tracks/<name>.json, read and sampled as a race would: sizes stay bounded.
#include "fuzz/DesignTarget.h"
#include "game/content/TrackData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::designTarget(data, size, "tracks/Fuzz.json", [](const std::string&) {
        auto t = game::content::TrackData::load("Fuzz");
        auto g = game::content::TrackGeometry::sample(t);
        if (g.samples.size() > 200'000) fuzz::finding("a track samples without bound");
    });
}
