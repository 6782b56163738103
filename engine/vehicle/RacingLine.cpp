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
    if (closed && points.size() > 1) length_ += glm::length(points.front() - points.back());
    bucketStart_.clear();
    if (points.size() > 1 && distances_.back() > 0) {
        const int n = count();
        bucketLength_ = distances_.back() / static_cast<float>(n - 1);
        bucketStart_.resize(static_cast<std::size_t>(n) + 1);
        int k = 0;
        for (int b = 0; b <= n; ++b) {
            const float at = static_cast<float>(b) * bucketLength_;
            while (k + 1 < n && distances_[k + 1] <= at) ++k;
            bucketStart_[b] = k;
        }
    }
    if (halfWidths.size() != points.size())
        halfWidths.resize(points.size(), halfWidths.empty() ? 5.0f : halfWidths.back());
}

int RacingLine::wrap(int i) const {
    int n = count();
    if (n == 0) return 0;
    if (i >= 0 && i < n) return i;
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
    } else if (closed) {
        // the window's points in order, wrapping past the last
        int i = wrap(hint - window / 4);
        for (int k = -window / 4; k <= window; ++k, ++i) {
            if (i == n) i = 0;
            test(i);
        }
    } else {
        for (int k = -window / 4; k <= window; ++k) {
            const int i = hint + k;
            if (i >= 0 && i < n) test(i);
        }
    }
    return best;
}

int RacingLine::indexAtDistance(float d, float& t) const {
    int n = count();
    t = 0;
    if (n < 2) return 0;
    if (closed) {
        if (!(d >= 0 && d < length_)) {  // fmod leaves a distance within the lap as it is
            d = std::fmod(d, length_);
            if (d < 0) d += length_;
        }
    } else {
        d = std::clamp(d, 0.0f, distances_.back());
    }
    // the last point at or before d (as a binary search finds it), from its bucket on
    int i;
    if (bucketStart_.size() == static_cast<std::size_t>(n) + 1) {
        const float f = d / bucketLength_;
        const int b = f > 0 ? static_cast<int>(std::min(f, static_cast<float>(n))) : 0;
        i = bucketStart_[b];
        while (i > 0 && distances_[i] > d) --i;
        while (i + 1 < n && distances_[i + 1] <= d) ++i;
    } else {
        auto it = std::upper_bound(distances_.begin(), distances_.end(), d);
        i = std::max(0, static_cast<int>(it - distances_.begin()) - 1);
    }
    float segStart = distances_[i];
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
    int i = indexAtDistance(d, t);
    int j = wrap(i + 1);
    if (j == i) j = wrap(i - 1), std::swap(i, j);
    vec3 dir = points[j] - points[i];
    return glm::length(dir) > 1e-6f ? glm::normalize(dir) : math::forward;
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
    return denom > 1e-6f ? 2.0f * area2 / denom : 0.0f;
}

}  // namespace engine
