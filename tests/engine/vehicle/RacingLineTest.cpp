#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/vehicle/RacingLine.h"

using namespace engine;

namespace {

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool sameBits(const vec3& a, const vec3& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

// The one-look-up sample a driver takes must be what the three separate look-ups give, to the
// bit, wherever the distance lies (laps before and after, the seam, a zero-length stretch) and
// whatever the caller's remembered stretch says.
TEST(RacingLineTest, OneSampleIsTheThreeLookUpsToTheBit) {
    for (bool closed : {true, false}) {
        RacingLine line;
        line.closed = closed;
        for (int i = 0; i < 60; ++i) {
            float a = static_cast<float>(i) * 0.1047f;
            line.points.push_back(vec3(std::cos(a) * 80.0f, std::sin(a * 3.0f), std::sin(a) * 55.0f));
            line.halfWidths.push_back(4.0f + static_cast<float>(i % 7) * 0.5f);
        }
        line.points[20] = line.points[19];  // a stretch of no length
        line.rebuild();
        const float L = line.length();
        int stretch = 0;
        for (float d :
             {0.0f, 0.5f, L * 0.25f, L - 1e-3f, L, L + 0.1f, 1.5f * L, 2.0f * L, 2.7f * L, -0.1f, -L * 0.6f,
              -2.2f * L, line.distanceAt(19), line.distanceAt(20), line.distanceAt(59)}) {
            for (int hint : {0, 7, 58, 59, 60, -3, 1000}) {
                stretch = hint;
                const auto s = line.sampleAt(d, stretch);
                EXPECT_TRUE(sameBits(s.position, line.positionAt(d))) << d << " closed " << closed;
                EXPECT_TRUE(sameBits(s.direction, line.directionAt(d))) << d << " closed " << closed;
                EXPECT_TRUE(sameBits(s.halfWidth, line.halfWidthAt(d))) << d << " closed " << closed;
            }
        }
        // a driver's own memory walking along the line gives the same as starting afresh
        stretch = 0;
        for (float d = -10.0f; d < 3.0f * L; d += 1.7f) {
            int fresh = 0;
            EXPECT_TRUE(sameBits(line.sampleAt(d, stretch).position, line.sampleAt(d, fresh).position)) << d;
        }
    }
}

TEST(RacingLineTest, IndicesWrapOnAClosedLineAndClampOnAnOpenOne) {
    RacingLine line;
    line.points = {vec3(0), vec3(1, 0, 0), vec3(2, 0, 0), vec3(3, 0, 0)};
    line.rebuild();
    const std::pair<int, int> closedCases[] = {{0, 0}, {3, 3}, {4, 0}, {-1, 3}, {9, 1}, {-9, 3}};
    for (auto [i, want] : closedCases) EXPECT_EQ(line.wrap(i), want) << i;
    line.closed = false;
    const std::pair<int, int> openCases[] = {{2, 2}, {4, 3}, {-1, 0}, {100, 3}};
    for (auto [i, want] : openCases) EXPECT_EQ(line.wrap(i), want) << i;
    RacingLine empty;
    EXPECT_EQ(empty.wrap(5), 0);
}

// The hinted search looks at the window of points after (and a few before) the hint, across the
// seam of a closed line, and keeps the first of equally near points.
TEST(RacingLineTest, NearestWithAHintSearchesItsWindowOnly) {
    for (bool closed : {true, false}) {
        RacingLine line;
        line.closed = closed;
        for (int i = 0; i < 50; ++i) line.points.push_back(vec3(static_cast<float>(i % 25), 0, 0));  // twice
        line.rebuild();
        auto reference = [&](const vec3& p, int hint, int window) {
            int best = 0;
            float bestD = 3.4e38f;
            for (int k = -window / 4; k <= window; ++k) {
                int i = hint + k;
                if (!closed && (i < 0 || i >= line.count())) continue;
                int w = ((i % line.count()) + line.count()) % line.count();
                if (!closed) w = std::clamp(i, 0, line.count() - 1);
                float d = glm::dot(line.points[w] - p, line.points[w] - p);
                if (d < bestD) bestD = d, best = w;
            }
            return best;
        };
        for (int hint : {0, 1, 3, 20, 24, 30, 45, 48, 49})
            for (int window : {0, 4, 16, 40, 49, 60})
                for (float x : {0.0f, 2.0f, 7.5f, 24.0f, 12.0f}) {
                    const vec3 p(x, 1, 0);
                    EXPECT_EQ(line.nearest(p, hint, window), reference(p, hint, window))
                        << "hint " << hint << " window " << window << " x " << x << " closed " << closed;
                }
        EXPECT_EQ(line.nearest(vec3(24, 0, 0)), 24);  // no hint: the first of the two
    }
}

}  // namespace
