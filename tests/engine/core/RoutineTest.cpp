/*
 * Runs coroutine routines against a frame clock that the tests advance by hand, and checks in
 * which frame each piece of code resumes. A routine on the Runner component records a label with
 * the current frame number at each point it reaches, and the tests compare those frames with
 * hand-counted ones. The fixture builds a fresh scene holding one Runner before each test. Frames
 * last 0.02 s, which is where the expected counts come from.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

struct Runner : Component {
    std::vector<std::pair<std::string, int>> marks;  // label, frame
    bool flag = false;
    void mark(const std::string& l) { marks.push_back({l, Time::frameCount()}); }

    Routine waits() {
        mark("begin");
        co_await nextFrame();
        mark("next");
        co_await seconds(1.0f);
        mark("1s");
        co_await endOfFrame();
        mark("eof");
        // The condition reads the member through this, so it sees a flag the test sets later from
        // outside.
        co_await until([this] { return flag; });
        mark("flag");
        co_await child();
        mark("after child");
    }
    Routine child() {
        co_await seconds(0.1f);
        mark("child");
    }
    Routine forever() {
        for (;;) {
            co_await nextFrame();
            mark("tick");
        }
    }
    // Deactivating does not cut the body off at that line; a coroutine runs on to its next
    // co_await, and there it is dropped.
    Routine stopsItsOwnObject() {
        co_await nextFrame();
        mark("before");
        gameObject().setActive(false);
        co_await nextFrame();
        mark("never");
    }
    // Gives the frame of the first mark with this label, or -1 if it was never reached, which is
    // how the tests assert that something has not happened yet.
    int frameOf(const std::string& l) const {
        for (auto& m : marks)
            if (m.first == l) return m.second;
        return -1;
    }
};

class Routines : public testsupport::EngineTest {
  protected:
    Runner* r = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        loadScene("S", [this](Scene&) { r = GameObject::create("r")->addComponent<Runner>(); });
    }
};

TEST_F(Routines, EachWaitResumesAtItsMoment) {
    step(1);  // frame 1
    r->startRoutine(r->waits());
    EXPECT_EQ(r->frameOf("begin"), 1);  // runs at once up to its first wait
    step(1);
    EXPECT_EQ(r->frameOf("next"), 2);
    step(49);  // 0.98 s after frame 2
    EXPECT_EQ(r->frameOf("1s"), -1);
    step(1);  // frame 52: 1.0 s
    EXPECT_EQ(r->frameOf("1s"), 52);
    EXPECT_EQ(r->frameOf("eof"), 52);  // end of the same frame
    step(5);
    EXPECT_EQ(r->frameOf("flag"), -1);
    // Set after frame 57, so the wait ends in frame 58; the child then needs 0.1 s, five frames,
    // and ends in frame 63.
    r->flag = true;
    step(1);
    EXPECT_EQ(r->frameOf("flag"), 58);
    step(5);
    EXPECT_EQ(r->frameOf("child"), 63);
    EXPECT_EQ(r->frameOf("after child"), 63);  // the parent continues as soon as the child ends
}

TEST_F(Routines, ScaledWaitsFollowTimeScale) {
    step(1);
    r->startRoutine(r->child());   // 0.1 s scaled
    Time::setTimeScale(0.00001f);  // paused
    // 500 frames at this scale add only 0.0001 s of scaled time, too little to disturb the count
    // of ten frames below.
    step(500);
    EXPECT_EQ(r->frameOf("child"), -1);
    Time::setTimeScale(0.5f);  // half speed: 0.1 s takes 10 frames of 0.02 s
    int before = Time::frameCount();
    step(9);
    EXPECT_EQ(r->frameOf("child"), -1);
    step(1);
    EXPECT_EQ(r->frameOf("child"), before + 10);
}

TEST_F(Routines, StopByIdByDeactivationAndByDestroy) {
    step(1);
    RoutineId id = r->startRoutine(r->forever());
    step(3);
    EXPECT_EQ(r->marks.size(), 3u);
    r->stopRoutine(id);
    step(3);
    EXPECT_EQ(r->marks.size(), 3u);

    r->marks.clear();
    r->startRoutine(r->stopsItsOwnObject());
    step(3);
    // Started in frame F, it marks in F+1, and three steps end at F+3, hence the minus 2.
    EXPECT_EQ(r->frameOf("before"), Time::frameCount() - 2);
    EXPECT_EQ(r->frameOf("never"), -1);

    r->gameObject().setActive(true);
    r->marks.clear();
    r->startRoutine(r->forever());
    destroy(&r->gameObject());
    step(3);  // the owner is gone: nothing runs and nothing crashes
    EXPECT_EQ(GameObject::find("r"), nullptr);
}

TEST_F(Routines, DisablingOnlyTheComponentKeepsRoutinesRunning) {
    step(1);
    r->startRoutine(r->forever());
    r->setEnabled(false);
    step(2);
    EXPECT_EQ(r->marks.size(), 2u);
}

TEST_F(Routines, InvokeCallsAfterDelay) {
    step(1);
    int called = 0;
    r->invoke([&] { ++called; }, 0.5f);
    // 24 frames, one short of the delay; the next two frames pass it, and the count of 1 also
    // rules out a second call.
    run(0.48f);
    EXPECT_EQ(called, 0);
    run(0.04f);
    EXPECT_EQ(called, 1);
}

}  // namespace
