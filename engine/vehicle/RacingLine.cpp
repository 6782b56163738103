/*
 * Turns a chain of road points into a line that can be asked about by distance. The rebuild step
 * stores the running distance of each point, and the distance queries depend on it, so it must run
 * again after the points change. Those queries go through one look-up, which yields a point index
 * and the fraction of the way to the next point, and then blend between the two. Closed lines wrap
 * past their ends, open ones stop there.
 */
#include "engine/vehicle/RacingLine.h"

#include <algorithm>
#include <limits>

namespace engine {

void RacingLine::rebuild() {
    distances_.assign(points.size(), 0.0f);
    length_ = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        length_ += glm::length(points[i] - points[i - 1]);
        distances_[i] = length_;
    }
    // The closing gap counts in the length but gets no entry of its own: a closed square with 10 m
    // sides stores 0, 10, 20, 30 and has length 40.
    if (closed && points.size() > 1) length_ += glm::length(points.front() - points.back());
    if (halfWidths.size() != points.size())
        halfWidths.resize(points.size(), halfWidths.empty() ? 5.0f : halfWidths.back());
}

int RacingLine::wrapOutside(int i) const {
    int n = count();
    if (n == 0) return 0;
    // The remainder keeps the sign of i, hence the second one: with 10 points, -1 becomes 9.
    if (closed) return ((i % n) + n) % n;
    return std::clamp(i, 0, n - 1);
}

int RacingLine::nearest(const vec3& p, int hint, int window) const {
    int n = count();
    if (n == 0) return -1;
    int best = 0;
    float bestD = std::numeric_limits<float>::max();
    auto test = [&](int i) {
        float d = glm::dot(points[i] - p, points[i] - p);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    };
    if (hint < 0) {
        for (int i = 0; i < n; ++i) test(i);
        return best;
    }
    // The window leans forward because cars advance: hint 100 with window 40 searches 90 to 140.
    const int lo = hint - window / 4, hi = hint + window;
    // A span shorter than the lap crosses the seam at most once, so two runs cover it without
    // testing a point twice.
    if (closed && hint < n && hi - lo < n) {
        // the same points in the same order, as runs that need no wrap (every driver, every step)
        auto run = [&](int from, int to) {
            for (int i = from; i <= to; ++i) test(i);
        };
        if (lo < 0) {
            run(lo + n, n - 1);
            run(0, hi);
        } else if (hi >= n) {
            run(lo, n - 1);
            run(0, hi - n);
        } else {
            run(lo, hi);
        }
        return best;
    }
    for (int k = -window / 4; k <= window; ++k) {
        int i = hint + k;
        if (!closed && (i < 0 || i >= n)) continue;
        test(wrap(i));
    }
    return best;
}

int RacingLine::indexAtDistance(float d, float& t, int& stretch) const {
    int n = count();
    t = 0;
    if (n < 2) return 0;
    if (closed) {
        // fmod is exact, so within one lap either side it is this subtraction (or nothing)
        if (d >= 0 && d < length_) {
        } else if (d >= length_ && d < 2 * length_) {
            d -= length_;
        } else {
            d = std::fmod(d, length_);
            if (d < 0) d += length_;
        }
    } else {
        d = std::clamp(d, 0.0f, distances_.back());
    }
    // the last point at or before d (as a binary search finds it), tried first near the last answer
    auto holds = [&](int k) { return distances_[k] <= d && (k + 1 == n || distances_[k + 1] > d); };
    int i = -1;
    // Clamping makes a stale or wild memory harmless: if none of the three tries holds, the binary
    // search decides.
    const int from = std::clamp(stretch, 0, n);
    for (int k = from; k < std::min(n, from + 3); ++k)
        if (holds(k)) {
            i = k;
            break;
        }
    if (i < 0) {
        auto it = std::upper_bound(distances_.begin(), distances_.end(), d);
        i = std::max(0, static_cast<int>(it - distances_.begin()) - 1);
    }
    stretch = i;
    float segStart = distances_[i];
    // The last point of a closed line spans the closing gap; on an open line this is zero, so t
    // stays 0.
    float segLen = (i + 1 < n) ? distances_[i + 1] - segStart : length_ - segStart;
    t = segLen > 1e-6f ? std::clamp((d - segStart) / segLen, 0.0f, 1.0f) : 0.0f;
    return i;
}

vec3 RacingLine::positionAt(float d) const {
    if (points.empty()) return vec3(0);
    float t;
    int i = indexAtDistance(d, t);
    return glm::mix(points[i], points[wrap(i + 1)], t);
}

vec3 RacingLine::directionAt(float d) const {
    if (points.size() < 2) return math::forward;
    float t;
    return directionOf(indexAtDistance(d, t));
}

vec3 RacingLine::directionOf(int i) const {
    int j = wrap(i + 1);
    // At the end of an open line the next point wraps to itself, so the previous segment is used,
    // swapped to keep pointing forward.
    if (j == i) j = wrap(i - 1), std::swap(i, j);
    vec3 dir = points[j] - points[i];
    return glm::length(dir) > 1e-6f ? glm::normalize(dir) : math::forward;
}

RacingLine::Sample RacingLine::sampleAt(float d, int& stretch) const {
    // as positionAt, directionAt and halfWidthAt give them, to the bit
    Sample s{vec3(0), math::forward, 5.0f};
    if (points.empty()) return s;
    float t;
    const int i = indexAtDistance(d, t, stretch);
    const int next = wrap(i + 1);
    s.position = glm::mix(points[i], points[next], t);
    if (points.size() >= 2) s.direction = directionOf(i);
    if (!halfWidths.empty()) s.halfWidth = halfWidths[i] + (halfWidths[next] - halfWidths[i]) * t;
    return s;
}

float RacingLine::halfWidthAt(float d) const {
    if (halfWidths.empty()) return 5.0f;
    float t;
    int i = indexAtDistance(d, t);
    return halfWidths[i] + (halfWidths[wrap(i + 1)] - halfWidths[i]) * t;
}

float RacingLine::curvatureAt(int i, float span) const {
    if (count() < 3) return 0;
    float d = distanceAt(i);
    vec3 a = positionAt(d - span), b = points[wrap(i)], c = positionAt(d + span);
    // circle through three points, flattened: the planned speed is about turning, not hills
    a.y = b.y = c.y = 0;
    float ab = glm::length(b - a), bc = glm::length(c - b), ca = glm::length(a - c);
    float area2 = std::abs(glm::cross(b - a, c - a).y);
    float denom = ab * bc * ca;
    // Curvature is four times the triangle's area over the product of its sides, and area2 is
    // already twice the area. Points (-8,0), (0,8), (8,0) give 2 * 128 / 2048 = 0.125, a radius of
    // 8. Coinciding points, as at the start of an open line, count as straight.
    return denom > 1e-6f ? 2.0f * area2 / denom : 0.0f;
}

}  // namespace engine
