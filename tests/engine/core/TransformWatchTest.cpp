#include <gtest/gtest.h>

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

}  // namespace
