#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The line the AI drivers follow: points along the road in driving order, with the usable
// half-width of the road at each point. A closed line joins its last point to its first.
class RacingLine : public Component {
  public:
    std::vector<vec3> points;
    std::vector<float> halfWidths;
    // Points where a car cannot brake (in the air past a jump's lip); empty means none. Drivers
    // must be slow enough for what follows before they get there.
    std::vector<bool> noBraking;
    bool closed = true;

    // Call after changing the points.
    void rebuild();
    float length() const { return length_; }
    int count() const { return static_cast<int>(points.size()); }
    // Distance along the line of point i.
    float distanceAt(int i) const { return distances_.empty() ? 0.0f : distances_[wrap(i)]; }
    int wrap(int i) const {
        const int n = count();
        if (i >= 0 && i < n) return i;  // nearly every call: a point just ahead of a car
        return wrapOutside(i);
    }
    // Nearest point to p; with a hint, only a window of points after (and a few before) it is
    // searched, which keeps a driver from jumping to a neighbouring stretch of road.
    int nearest(const vec3& p, int hint = -1, int window = 40) const;
    // Position, direction and half-width at a distance along the line (wrapped on a closed line).
    vec3 positionAt(float distance) const;
    vec3 directionAt(float distance) const;
    float halfWidthAt(float distance) const;
    // The three at once, from one look-up of the stretch; `stretch` is the caller's own memory of
    // where it looked last (every driver is somewhere else on the line), any value will do.
    struct Sample {
        vec3 position;
        vec3 direction;
        float halfWidth;
    };
    Sample sampleAt(float distance, int& stretch) const;
    // 1/radius at point i, from its neighbours `span` metres away.
    float curvatureAt(int i, float span = 8.0f) const;

    void awake() override { rebuild(); }

  private:
    int wrapOutside(int i) const;
    int indexAtDistance(float d, float& t) const { return indexAtDistance(d, t, lastStretch_); }
    int indexAtDistance(float d, float& t, int& stretch) const;
    vec3 directionOf(int i) const;
    std::vector<float> distances_;
    float length_ = 0;
    // the stretch the last look-up found: the drivers ask about the same few stretches each step
    mutable int lastStretch_ = 0;
};

}  // namespace engine
