/*
 * Lays skid marks through a component in a fresh scene and reads back the mesh it builds. The
 * index that one addSkidMark call returns goes into the next to carry a strip on, and -1 starts a
 * new strip. The ring is cut to eight sections so that a short loop can fill it and wrap round.
 */
#include "engine/render/SkidMarks.h"

#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
class SkidMarksTest : public testsupport::EngineTest {
  protected:
    SkidMarks* marks = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        loadScene("S", [this](Scene&) {
            marks = GameObject::create("SkidmarksManager")->addComponent<SkidMarks>();
            marks->maxMarks = 8;
        });
    }
    // A quad is two triangles, so six indices: three quads give 18.
    int quads() const { return static_cast<int>(marks->mesh()->subMeshes[0].indices.size() / 6); }
};
}  // namespace

TEST_F(SkidMarksTest, DrawsThroughAMeshRendererOnItsObject) {
    auto* r = marks->getComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh, marks->mesh());
    EXPECT_FALSE(r->castShadows);
}

TEST_F(SkidMarksTest, AStripJoinsSectionsIntoQuads) {
    int last = -1;
    for (int i = 0; i < 4; ++i) last = marks->addSkidMark(vec3(0, 0, i * 1.0f), math::up, 1, last);
    EXPECT_EQ(quads(), 3);  // four sections, three quads between them
    // a new strip does not join the old one
    marks->addSkidMark(vec3(10, 0, 0), math::up, 1, -1);
    EXPECT_EQ(quads(), 3);
}

TEST_F(SkidMarksTest, TooShortAStepKeepsTheLastSection) {
    int a = marks->addSkidMark(vec3(0), math::up, 1, -1);
    // The step is only 0.05 long, so no section is added and the old index comes back, ready to be
    // passed on.
    EXPECT_EQ(marks->addSkidMark(vec3(0, 0, 0.05f), math::up, 1, a), a);
}

TEST_F(SkidMarksTest, TheRingOverwritesTheOldestAndBreaksItsStrip) {
    int last = -1;
    // Twelve sections go into eight places, so 4 to 11 survive. Section 4 has lost section 3,
    // which leaves seven joins.
    for (int i = 0; i < 12; ++i) last = marks->addSkidMark(vec3(0, 0, i * 1.0f), math::up, 1, last);
    EXPECT_EQ(marks->markCount(), 8);
    // 8 live sections; the oldest of them lost its predecessor to the ring
    EXPECT_EQ(quads(), 7);
    const auto& idx = marks->mesh()->subMeshes[0].indices;
    for (auto i : idx) EXPECT_LT(i, marks->mesh()->positions.size());
    marks->clearMarks();
    EXPECT_EQ(quads(), 0);
}

TEST_F(SkidMarksTest, MarksLieAcrossTheDirectionOfTravel) {
    int a = marks->addSkidMark(vec3(0), math::up, 1, -1);
    marks->addSkidMark(vec3(0, 0, 1), math::up, 0.5f, a);
    const auto& p = marks->mesh()->positions;
    const auto& c = marks->mesh()->colors;
    // Each section owns four vertices, so section 1 has 4 to 7; the last two are its edge at z =
    // 1.
    int q = 1 * 4;  // the quad written for the second section
    EXPECT_NEAR(std::abs(p[q + 2].x - p[q + 3].x), marks->markWidth, 1e-4);
    EXPECT_NEAR(p[q + 2].z, 1.0f, 1e-4);
    EXPECT_NEAR(c[q + 2].a, 0.5f, 1e-4);  // intensity fades the mark
    EXPECT_NEAR(p[q + 2].y, marks->groundOffset, 1e-4);
}
