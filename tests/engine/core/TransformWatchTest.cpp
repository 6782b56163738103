#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/TransformWatch.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using TransformWatchTest = testsupport::EngineTest;

TEST_F(TransformWatchTest, ReportsEachWatchedMoveOnceAndForgetsWhatIsGone) {
    loadScene("Watch", [](Scene&) {});
    auto* root = GameObject::create("Root");
    auto* a = GameObject::create("A", &root->transform());
    auto* b = GameObject::create("B");
    auto* quiet = GameObject::create("Quiet");
    TransformWatch watch;
    watch.watch(a->transform());
    watch.watch(b->transform());
    watch.watch(quiet->transform());
    EXPECT_FALSE(watch.anyMoved());

    // a parent's move reaches the watched child; two moves are one report
    root->transform().setPosition({1, 0, 0});
    b->transform().setPosition({0, 1, 0});
    a->transform().setLocalScale({2, 2, 2});
    EXPECT_EQ(watch.takeMoved(), (std::vector<Transform*>{&a->transform(), &b->transform()}));
    EXPECT_TRUE(watch.takeMoved().empty());
    b->transform().setPosition({0, 2, 0});
    EXPECT_EQ(watch.takeMoved(), std::vector<Transform*>{&b->transform()});

    // an unwatched transform and a destroyed one are not reported, nor touched later
    watch.unwatch(b->transform());
    b->transform().setPosition({0, 3, 0});
    a->transform().setPosition({0, 0, 1});
    destroy(root);
    step(1);
    EXPECT_TRUE(watch.takeMoved().empty());
    EXPECT_FALSE(watch.watching(b->transform()));

    // two watches see the same move independently
    TransformWatch other;
    other.watch(quiet->transform());
    quiet->transform().setPosition({5, 0, 0});
    EXPECT_EQ(watch.takeMoved().size(), 1u);
    EXPECT_EQ(other.takeMoved().size(), 1u);
}

// World values are cached and versions are stamps summed up the tree: each must follow a change
// anywhere above, a reparent included, and a version must never come back to a value seen before.
TEST_F(TransformWatchTest, WorldValuesAndVersionsFollowAncestorsAndReparents) {
    loadScene("Tree", [](Scene&) {});
    auto* top = GameObject::create("Top");
    auto* mid = GameObject::create("Mid", &top->transform());
    auto* leaf = GameObject::create("Leaf", &mid->transform());
    auto* other = GameObject::create("Other");
    leaf->transform().setLocalPosition({0, 0, 1});
    other->transform().setPosition({0, 100, 0});
    Transform& t = leaf->transform();
    std::vector<unsigned> seen{t.version()};
    auto changed = [&] {
        unsigned v = t.version();
        bool fresh = std::find(seen.begin(), seen.end(), v) == seen.end();
        seen.push_back(v);
        return fresh;
    };
    EXPECT_NEAR(t.position().z, 1.0f, 1e-6);
    top->transform().setPosition({10, 0, 0});
    EXPECT_TRUE(changed());
    EXPECT_NEAR(t.position().x, 10.0f, 1e-6);
    mid->transform().setRotation(math::euler(0, 90, 0));
    EXPECT_TRUE(changed());
    EXPECT_NEAR(t.position().x, 11.0f, 1e-5);
    EXPECT_NEAR(t.forward().x, 1.0f, 1e-5);
    EXPECT_EQ(t.version(), seen.back());  // reading changes nothing
    // moved under a parent whose own stamp is small: the version still moves on
    t.setParent(&other->transform());
    EXPECT_TRUE(changed());
    EXPECT_NEAR(t.position().x, 11.0f, 1e-5);  // the world pose stays
    other->transform().setPosition({0, 50, 0});
    EXPECT_TRUE(changed());
    EXPECT_NEAR(t.position().y, -50.0f, 1e-4);
    top->transform().setPosition({0, 0, 0});  // the old ancestors no longer matter
    EXPECT_EQ(t.version(), seen.back());
    t.setParent(&mid->transform(), false);
    EXPECT_TRUE(changed());
    EXPECT_NEAR(t.position().x, mid->transform().position().x + t.localPosition().z, 1e-4);

    // a watched transform moved under a new parent is reported when that parent moves
    TransformWatch watch;
    auto* watched = GameObject::create("Watched");
    watch.watch(watched->transform());
    watched->transform().setParent(&other->transform());
    watch.takeMoved();
    other->transform().setPosition({1, 1, 1});
    EXPECT_EQ(watch.takeMoved(), std::vector<Transform*>{&watched->transform()});
}

}  // namespace
