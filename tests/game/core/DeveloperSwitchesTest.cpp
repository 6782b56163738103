/*
 * Checks the developer aids: the debug switches, the developer log, the scene checker and the
 * frame rate display. Most cases build a small scene, let some frames run and compare the captured
 * logLines or an on-screen Text with what is expected. The switches, the log and the profile
 * reader are reached through static members, so the order of scene loads, resets and frames
 * decides what a case sees.
 */
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/Text.h"
#include "game/core/DebugModeControl.h"
#include "game/core/ErrorChecker.h"
#include "game/core/EventManager.h"
#include "game/core/FrameRateWriter.h"
#include "game/core/TDebug.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::LogLevel;
using game::DebugModeControl;
using game::TDebug;

namespace {

class DeveloperSwitchesTest : public testsupport::EngineTest {
  protected:
    // The reader is set through a static call, so it is cleared here, where it also happens when a
    // test stops early at a failed ASSERT.
    void TearDown() override {
        DebugModeControl::SetProfilePilotLevelReader(nullptr);
        EngineTest::TearDown();
    }
    // Points the static messageTxt at a new text. The log tests call this after makeSwitches, so
    // the text is created once that scene load is over.
    engine::ui::Text* makeOnScreenLog() {
        auto* text = GameObject::create("DebugText")->addComponent<engine::ui::Text>();
        TDebug::messageTxt = text;
        return text;
    }
    // Runs set inside the scene's build callback, so the switches hold the test's values by the
    // time loadScene returns. The object belongs to the scene; the returned pointer is only for
    // looking at it.
    DebugModeControl* makeSwitches(std::function<void(DebugModeControl&)> set) {
        DebugModeControl* d = nullptr;
        loadScene("Switches" + std::to_string(++scenes), [&](engine::Scene&) {
            d = GameObject::create("DebugModeControl")->addComponent<DebugModeControl>();
            set(*d);
        });
        return d;
    }
    // Counted up before use, so the scenes are called Switches1, Switches2 and so on, and no two
    // calls in a test share a name.
    int scenes = 0;
};

TEST_F(DeveloperSwitchesTest, DeveloperLogOffWritesNothingAnywhere) {
    TDebug::isEnabled = true;  // the switch turns it off
    makeSwitches([](DebugModeControl& d) { d.debugModeOn = false; });
    auto* text = makeOnScreenLog();
    // A known text shows both an unwanted append and an unwanted clear.
    text->text = "log";
    ASSERT_FALSE(TDebug::IsEnabled());
    TDebug::Log("a");
    TDebug::LogWarning("b");
    TDebug::LogError("c");
    EXPECT_EQ(text->text, "log");
    EXPECT_TRUE(logLines.empty());
}

TEST_F(DeveloperSwitchesTest, DeveloperLogOnWritesToScreenAndEngineLog) {
    makeSwitches([](DebugModeControl& d) { d.debugModeOn = true; });
    auto* text = makeOnScreenLog();
    ASSERT_TRUE(TDebug::IsEnabled());
    logLines.clear();
    struct Case {
        void (*call)(std::string_view);
        LogLevel level;
        const char* screen;
    };
    // The screen gets a line break and a word for the severity, while the engine log gets the bare
    // message and carries the severity as its level. LogWarning("m") therefore gives "\nWarning:
    // m" on screen and "m" in the log.
    const Case cases[] = {{&TDebug::Log, LogLevel::Info, "\nm"},
                          {&TDebug::LogWarning, LogLevel::Warning, "\nWarning: m"},
                          {&TDebug::LogError, LogLevel::Error, "\nError: m"}};
    for (const auto& c : cases) {
        text->text.clear();
        logLines.clear();
        c.call("m");
        EXPECT_EQ(text->text, c.screen);
        ASSERT_EQ(logLines.size(), 1u);
        EXPECT_EQ(logLines[0].level, c.level);
        EXPECT_EQ(logLines[0].text, "m");
    }
    // without an on-screen log only the engine log gets it
    engine::destroy(&text->gameObject());
    // Gives the destroyed text a frame to go before the next message is logged.
    step();
    logLines.clear();
    TDebug::LogError("still here");
    EXPECT_EQ(countLog(LogLevel::Error, "still here"), 1);
}

TEST_F(DeveloperSwitchesTest, StartUpLinesNameEverySwitchThatIsOnInOrder) {
    makeSwitches([](DebugModeControl& d) {
        d.debugModeOn = d.learnTimeChallangeTimes = d.disableAiCarLimiter = d.unlockAllCars = true;
        d.unlockAllGameTypes = d.unlockAllMaps = d.overrideUserLevel = true;
    });
    step();
    std::vector<std::string> errors;
    for (auto& l : logLines)
        if (l.level == LogLevel::Error) errors.push_back(l.text);
    // Comparing whole vectors fixes the order and the count as well, so a repeated or additional
    // error line fails too.
    EXPECT_EQ(errors, (std::vector<std::string>{"DisableAiCarLimiter is ON!!!", "ALL CARS ARE UNLOCKED!!!",
                                                "DEBUG MODE IS ON!!!", "LEARN TIME CHALLANGES IS ON!!!",
                                                "OVERRIDE USER LEVEL IS ON!!!", "ALL MAPS ARE UNLOCKED!!!"}));
}

TEST_F(DeveloperSwitchesTest, AllSwitchesOffLogsNothing) {
    makeSwitches([](DebugModeControl&) {});
    // Several frames run, so a line logged after the first one would be caught as well.
    step(3);
    EXPECT_TRUE(logLines.empty());
}

TEST_F(DeveloperSwitchesTest, InstanceIsTheFirstOneUntilItIsGone) {
    auto* first = makeSwitches([](DebugModeControl& d) { d.pilotLevel = 5; });
    DebugModeControl* second = nullptr;
    {
        // The scope lets the second copy's switch be set as part of building it, while the first
        // copy still holds Instance.
        engine::BuildScope scope;
        second = GameObject::create("Second")->addComponent<DebugModeControl>();
        second->overrideUserLevel = true;
    }
    EXPECT_EQ(DebugModeControl::Instance, first);
    engine::destroy(&first->gameObject());
    step();
    // the later copy was created while one was registered, so it does not take over by itself
    EXPECT_EQ(DebugModeControl::Instance, nullptr);
    // Created while Instance is null, so it registers, and it does so before addComponent returns,
    // as no frame runs before the check.
    auto* third = GameObject::create("Third")->addComponent<DebugModeControl>();
    EXPECT_EQ(DebugModeControl::Instance, third);
}

TEST_F(DeveloperSwitchesTest, PilotLevelComesFromTheOverrideOrTheProfile) {
    struct Case {
        const char* what;
        bool haveSwitches;
        bool override_;
        int overrideLevel;
        bool haveProfile;
        int expected;
    };
    const Case cases[] = {
        {"override on beats the profile", true, true, 15, true, 15},
        {"override off uses the profile", true, false, 15, true, 3},
        {"no switches uses the profile", false, false, 0, true, 3},
        {"no profile plugged in is level 1", false, false, 0, false, 1},
    };
    for (const auto& c : cases) {
        // Removes the switches of the case before; otherwise a case without switches could still
        // find an Instance. The reader is set after the reset so that it is in place for the
        // check.
        engine::Engine::reset();
        // Both arms must have one type, so nullptr becomes an empty std::function, which stands
        // for having no profile.
        DebugModeControl::SetProfilePilotLevelReader(c.haveProfile ? std::function<int()>([] { return 3; })
                                                                   : nullptr);
        if (c.haveSwitches)
            makeSwitches([&](DebugModeControl& d) {
                d.overrideUserLevel = c.override_;
                // The level is set even when the override is off, so the second case proves that
                // 15 is ignored and the profile's 3 is used.
                d.pilotLevel = c.overrideLevel;
            });
        EXPECT_EQ(DebugModeControl::GetPilotLevel(), c.expected) << c.what;
    }
}

TEST_F(DeveloperSwitchesTest, DeveloperLogSurvivesSceneLoadsAndLaterCopiesGo) {
    loadScene("A", [](engine::Scene&) { GameObject::create("TDebug")->addComponent<TDebug>(); });
    auto* first = TDebug::instance;
    ASSERT_NE(first, nullptr);
    // The second scene brings its own TDebug while the first is still alive; after one more frame
    // just the first may be left.
    loadScene("B", [](engine::Scene&) { GameObject::create("TDebug")->addComponent<TDebug>(); });
    step();
    EXPECT_EQ(TDebug::instance, first);
    EXPECT_EQ(engine::GameObject::findObjectsOfType<TDebug>().size(), 1u);
}

// Counts start calls over all its instances. The counter is static and outlives a scene, so a test
// must set it to zero first.
struct StartProbe : engine::Component {
    static inline int starts = 0;
    void start() override { ++starts; }
};

struct SceneSwitcher : engine::Component {
    std::string target;
    void update() override {
        // The exchange empties target before the load is requested, so the request is made once
        // and not again in each later update.
        if (!target.empty()) engine::SceneManager::loadScene(std::exchange(target, ""));
    }
};

TEST_F(DeveloperSwitchesTest, LaterCopyLoadedInsideAFrameIsGoneBeforeItStarts) {
    StartProbe::starts = 0;
    // The scene is only registered here; the switcher asks for it from inside an update, which is
    // the situation under test.
    engine::SceneManager::registerScene("Second", [](engine::Scene&) {
        auto* dup = GameObject::create("TDebug copy");
        // The probe shares the object with the duplicate TDebug, so its start would be counted if
        // that object lived long enough to start.
        dup->addComponent<StartProbe>();
        dup->addComponent<TDebug>();
    });
    loadScene("First", [](engine::Scene&) {
        GameObject::create("TDebug")->addComponent<TDebug>();
        GameObject::create("Switcher")->addComponent<SceneSwitcher>()->target = "Second";
    });
    auto* first = TDebug::instance;
    step(1);  // the load applies at the end of this frame
    EXPECT_EQ(engine::SceneManager::activeScene().name(), "Second");
    EXPECT_EQ(engine::GameObject::findObjectsOfType<TDebug>().size(), 1u);
    // Two more frames give a surviving copy the chance to start, so the zero below means
    // something.
    step(2);
    EXPECT_EQ(TDebug::instance, first);
    EXPECT_EQ(StartProbe::starts, 0);
}

class ErrorCheckerTest : public testsupport::EngineTest {};

TEST_F(ErrorCheckerTest, CheckpointListCountIsReportedOnceWhenCreated) {
    struct Case {
        int lists;
        const char* error;  // null: no error
    };
    const Case cases[] = {{0, "Sahnede CheckPointList yok!"},
                          {1, nullptr},
                          {2, "Sahnede sadece 1 adet CheckPointList olmalı!"}};
    int n = 0;
    for (const auto& c : cases) {
        logLines.clear();
        loadScene("Track" + std::to_string(n++), [&](engine::Scene&) {
            // The loop creates as many tagged objects as the case asks for, none at all for 0.
            for (int i = 0; i < c.lists; ++i) GameObject::create("CheckPointList")->tag = "CheckPointList";
            GameObject::create("ErrorChecker")->addComponent<game::ErrorChecker>();
        });
        // Five frames run so that a check repeated in each frame would show up as more than one
        // line.
        step(5);
        if (c.error) {
            EXPECT_EQ(logLines.size(), 1u) << c.lists;
            EXPECT_EQ(countLog(LogLevel::Error, c.error), 1) << c.lists;
        } else {
            EXPECT_TRUE(logLines.empty()) << c.lists;
        }
    }
}

TEST_F(ErrorCheckerTest, SecondPlayerCarIsReported) {
    game::ErrorChecker* checker = nullptr;
    loadScene("Track", [&](engine::Scene&) {
        GameObject::create("CheckPointList")->tag = "CheckPointList";
        checker = GameObject::create("ErrorChecker")->addComponent<game::ErrorChecker>();
    });
    auto* car = GameObject::create("PlayerCar");
    game::EventManager::CarLoaded(car);
    EXPECT_TRUE(logLines.empty());
    // The same car is announced again: the checker counts announcements, not different objects.
    game::EventManager::CarLoaded(car);
    EXPECT_EQ(countLog(LogLevel::Error, "Sahnede sadece 1 adet PlayerCar olmalı!"), 1);
    // a disabled checker stops counting
    checker->setEnabled(false);
    game::EventManager::CarLoaded(car);
    // The third announcement came while the checker was disabled, so the count stays at 2.
    EXPECT_EQ(checker->playerCarCount, 2);
}

class FrameRateWriterTest : public testsupport::EngineTest {};

TEST_F(FrameRateWriterTest, ShowsSmoothedFrameTimeAndRate) {
    engine::ui::Text* text = nullptr;
    game::FrameRateWriter* writer = nullptr;
    loadScene("Fps", [&](engine::Scene&) {
        auto* go = GameObject::create("FPS");
        text = go->addComponent<engine::ui::Text>();
        writer = go->addComponent<game::FrameRateWriter>();
    });
    // Each frame moves the shown time a tenth of the way to the real one. The first step gives
    // 0.002 s, which reads as 2.0 ms, and 1 / 0.002 is 500 fps.
    step(1, 0.02f);
    EXPECT_EQ(text->text, "2.0 ms (500 fps)");  // 0 + (0.02 - 0) * 0.1
    // After 300 more steps the remaining gap has shrunk by 0.9 to the power of 300, which is
    // practically nothing.
    step(300, 0.02f);
    EXPECT_NEAR(writer->deltaTime, 0.02f, 1e-6f);
    EXPECT_EQ(text->text, "20.0 ms (50 fps)");
    // it reads the game's frame time: at half speed a 40 ms frame is 20 ms of game time
    engine::Time::setTimeScale(0.5f);
    step(300, 0.04f);
    EXPECT_EQ(text->text, "20.0 ms (50 fps)");
    // At half speed 80 ms becomes 40 ms of game time, and 1 / 0.04 is 25 fps.
    step(300, 0.08f);
    EXPECT_EQ(text->text, "40.0 ms (25 fps)");
}

}  // namespace
