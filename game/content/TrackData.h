#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game::content {

// A track as designed in content/tracks/<name>.json: a closed centre-line through control points
// (x, z, height y, banking in degrees, road width), jumps, and by distance along the line the
// checkpoints (driving order; the last is the finish), time-challenge gates, speed traps, the
// start grid (player first, then up to four AI cars) and props.
struct TrackData {
    struct ControlPoint {
        engine::vec3 position{0};
        float bank = 0;   // degrees; positive tilts the road down to the right
        float width = 0;  // 0: the track's width
    };
    struct Jump {
        float at = 0;  // distance of the lip
        float rampLength = 20;
        float height = 2;
        float landingLength = 50;
    };
    struct GridSlot {
        float at = 0;
        float offset = 0;  // metres right of the centre line
    };
    struct Prop {
        std::string type;  // "cone", "barrel", "crate"
        float at = 0;
        float offset = 0;
    };

    std::string name;
    std::string file;  // for messages
    float width = 12;
    float shoulder = 3;
    float wallHeight = 1.2f;
    float sampleSpacing = 3;
    std::vector<ControlPoint> centerLine;
    std::vector<Jump> jumps;
    std::vector<float> checkpoints;
    std::vector<float> gates;
    std::vector<float> speedTraps;
    std::vector<GridSlot> grid;
    std::vector<Prop> props;
    engine::vec4 roadColor{0.22f, 0.22f, 0.24f, 1};
    engine::vec4 groundColor{0.30f, 0.55f, 0.25f, 1};

    // Bounds on a design: every track we make fits well inside them, and a file beyond them (a
    // track scaled by mistake) is refused before it costs gigabytes of samples and meshes.
    static constexpr float kMaxCoordinate = 20'000;  // m from the origin, x and z
    static constexpr float kMaxHeight = 2'000;       // m, y
    static constexpr float kMaxLength = 60'000;      // m round the control points
    static constexpr float kMaxWidth = 60;           // m, road and shoulder
    static constexpr std::size_t kMaxControlPoints = 2'000;
    static constexpr std::size_t kMaxMarks = 1'000;  // checkpoints, gates, traps, jumps each
    static constexpr std::size_t kMaxProps = 5'000;

    // Reads and checks content/tracks/<name>.json; throws ContentError naming the file and field.
    static TrackData load(const std::string& name);
    // Names of the shipped tracks, in order.
    static std::vector<std::string> shippedTracks();
};

// The sampled centre line: one sample every `sampleSpacing` metres round the loop.
struct TrackSample {
    float distance = 0;
    engine::vec3 center{0};  // road surface, jumps included
    engine::vec3 forward{0, 0, 1};
    engine::vec3 right{1, 0, 0};  // across the road, banking included
    float halfWidth = 6;
};

struct TrackGeometry {
    std::vector<TrackSample> samples;
    float length = 0;

    static TrackGeometry sample(const TrackData& data);
    // The sample nearest a distance along the loop, and its index.
    const TrackSample& at(float distance) const;
    std::size_t indexAt(float distance) const;
};

}  // namespace game::content
