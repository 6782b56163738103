/*
 * Tests how a list of screen quads becomes batches for drawing, and how several sources are
 * gathered into one list. Quads go into a DrawList, and buildScreenBatches() merges neighbours
 * that share a texture, cuts them to their clip rectangles and drops triangles with bad indices.
 * Clipped results are judged by covered area, so the tests do not depend on how a cut quad is
 * split into triangles.
 */
#include "engine/render/ScreenDraw.h"

#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
float area(const ScreenBatch& b) {
    float a = 0;
    // Written as i + 2 < size so that an empty list or an incomplete last triangle is skipped
    // without unsigned wraparound.
    for (std::size_t i = 0; i + 2 < b.indices.size(); i += 3) {
        vec2 p = b.vertices[b.indices[i]].pos, q = b.vertices[b.indices[i + 1]].pos,
             r = b.vertices[b.indices[i + 2]].pos;
        // Half the cross product of two edges is the triangle's area, and the absolute value makes
        // the winding irrelevant. A 10x10 quad adds up as 50 + 50 = 100.
        a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}
class ScreenDrawTest : public testsupport::EngineTest {};
}  // namespace

TEST_F(ScreenDrawTest, CommandsWithTheSameTextureMergeIntoOneBatch) {
    ui::DrawList l;
    addScreenQuad(l, 0, 0, 10, 10, vec4(1), "Font");
    addScreenQuad(l, 20, 0, 10, 10, vec4(1), "Font");
    addScreenQuad(l, 40, 0, 10, 10, vec4(1), "");
    addScreenQuad(l, 60, 0, 10, 10, vec4(1), "Font");
    auto b = buildScreenBatches(l);
    ASSERT_EQ(b.size(), 3u);  // order is kept: Font, untextured, Font
    EXPECT_EQ(b[0].texture, "Font");
    // Two quads of six indices each were merged. The later "Font" quad stays separate, because
    // joining it would draw it before the untextured one.
    EXPECT_EQ(b[0].indices.size(), 12u);
    EXPECT_EQ(b[1].texture, "");
}

TEST_F(ScreenDrawTest, ClipRectanglesCutTrianglesAndTheirUvs) {
    struct Case {
        ui::ClipRect clip;
        float expectedArea;
    };
    // a 100x100 quad at the origin, clipped in different ways
    const Case cases[] = {
        {{0, 0, 100, 100}, 10000},  // inside: untouched
        {{50, 0, 100, 100}, 5000},  // right half
        {{25, 25, 50, 50}, 2500},   // middle
        {{200, 200, 10, 10}, 0},    // outside
        {{10, 10, 0, 30}, 0},       // empty
    };
    for (const auto& c : cases) {
        ui::DrawList l;
        addScreenQuad(l, 0, 0, 100, 100, vec4(1), "T");
        // The rectangle applies only when this flag is set. For {50, 0, 100, 100} it spans x from
        // 50 to 150 and the quad ends at 100, leaving 50 x 100 = 5000.
        l.commands[0].clipped = true;
        l.commands[0].clip = c.clip;
        auto b = buildScreenBatches(l);
        // A fully clipped quad may produce no batch at all, which counts as zero area.
        float a = b.empty() ? 0 : area(b[0]);
        EXPECT_NEAR(a, c.expectedArea, 0.5f)
            << c.clip.x << "," << c.clip.y << " " << c.clip.width << "x" << c.clip.height;
        for (auto& bb : b)
            for (auto& v : bb.vertices) {
                EXPECT_GE(v.pos.x, c.clip.x - 1e-3f);
                EXPECT_LE(v.pos.x, c.clip.x + c.clip.width + 1e-3f);
                // The quad is 100 wide with u running from 0 to 1, so a corner cut at x = 50 must
                // get u = 0.5; keeping the old value would squeeze the picture.
                EXPECT_NEAR(v.uv.x, v.pos.x / 100.0f, 1e-4f);  // uv follows the cut
            }
    }
}

TEST_F(ScreenDrawTest, BadIndicesDropTheirTriangleOnly) {
    ui::DrawList l;
    addScreenQuad(l, 0, 0, 10, 10, vec4(1));
    // A quad has four vertices and six indices. The first triangle is lost to index 99 and the
    // three indices past the end are ignored, which leaves the second triangle's three.
    l.indices[1] = 99;             // first triangle points past the vertices
    l.commands[0].indexCount = 9;  // and the command runs past the index list
    auto b = buildScreenBatches(l);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].indices.size(), 3u);
}

TEST_F(ScreenDrawTest, SourcesAreCollectedInOrderAndCanBeHidden) {
    // Registered first but with the higher order number 5, so it must come after the source with
    // order 1.
    ScreenDraw::addSource([](ui::DrawList& l) { addScreenQuad(l, 0, 0, 1, 1, vec4(1), "second"); }, 5);
    auto first =
        ScreenDraw::addSource([](ui::DrawList& l) { addScreenQuad(l, 0, 0, 1, 1, vec4(1), "first"); }, 1);
    ui::DrawList all;
    ScreenDraw::collect(all);
    ASSERT_EQ(all.commands.size(), 2u);
    EXPECT_EQ(all.commands[0].texture, "first");
    // The first quad takes indices 0 to 5, so the second command starts at 6.
    EXPECT_EQ(all.commands[1].firstIndex, 6u);
    EXPECT_EQ(all.indices[6], 4u);  // indices of the second source moved past the first's vertices
    ScreenDraw::removeSource(first);
    ScreenDraw::setEnabled(false);
    // The list still holds two commands from the first collect(), so finding it empty shows that
    // collect() clears it even while drawing is disabled.
    ScreenDraw::collect(all);
    EXPECT_TRUE(all.empty());
    ScreenDraw::setEnabled(true);
    ScreenDraw::collect(all);
    EXPECT_EQ(all.commands.size(), 1u);
}
