// The UI script driver against a small screen: what each step does, and the message a failing
// step leaves (script line, step, path and why).
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiFactory.h"
#include "game/script/ScriptRunner.h"
#include "tests/support/EngineFixture.h"

using game::script::ScriptRunner;

namespace {

// Counts the frames in which the back key reads as pressed, so a key held for two frames would
// count as two.
class KeyCounter : public engine::Component {
  public:
    int escapes = 0;
    void update() override {
        if (engine::Input::backPressed()) ++escapes;
    }
};

// A canvas with one object for each reason a tap can work or fail: a plain button, one that is not
// interactable, an inactive panel with a button inside, a covered button and a text.
class ScriptScreen : public testsupport::EngineTest {
  protected:
    int clicks = 0;
    engine::ui::Text* label = nullptr;
    engine::GameObject* panel = nullptr;
    KeyCounter* keys = nullptr;
    std::vector<std::string> logged;

    void SetUp() override {
        EngineTest::SetUp();
        loadScene("Screen", [this](engine::Scene&) {
            auto* canvas = engine::ui::makeCanvas("Canvas");
            keys = canvas->addComponent<KeyCounter>();
            auto* ok = engine::ui::makeButton(canvas, "Ok", "OK", {0, 0}, {200, 80});
            // The label shows the running count, so a script can see from the screen alone that
            // its tap arrived.
            ok->onClick.addListener([this] { label->text = "clicked " + std::to_string(++clicks); });
            label = engine::ui::makeText(canvas, "Label", "", {0, 200}, {400, 60});
            auto* off = engine::ui::makeButton(canvas, "Off", "OFF", {400, 0}, {200, 80});
            off->interactable = false;
            panel = &engine::ui::makeRect(canvas, "Panel", {0, -200}, {300, 100})->gameObject();
            engine::ui::makeButton(panel, "Inner", "IN", {0, 0}, {100, 50});
            // The inner button is active itself but cannot be tapped while its parent is off.
            panel->setActive(false);
            engine::ui::makeButton(canvas, "Under", "UNDER", {-400, 0}, {200, 80});
            // Made after "Under", at the same centre and larger, so it lies on top and takes the
            // tap meant for the button.
            engine::ui::makeImage(canvas, "Cover", {-400, 0}, {300, 120}, {0, 0, 0, 0.5f});
        });
    }

    // Runs a whole script in a new runner and returns false with the reason in error at the first
    // failing step. The screen is kept between calls, so clicks and panel states carry over within
    // a test.
    bool run(const std::string& text, std::string& error) {
        game::script::ScriptHost host;
        // The runner does not advance time itself; every frame it asks for is one engine step of
        // the length it gives.
        host.stepFrame = [this](float dt) { step(1, dt); };
        host.log = [this](const std::string& line) { logged.push_back(line); };
        ScriptRunner runner(host);
        // A step added by the host next to the built-in ones. Returning true reports success.
        runner.addStep("open-panel", "open-panel", [this](game::script::StepContext&) {
            panel->setActive(true);
            return true;
        });
        return runner.runText(text, "flow", error);
    }
};

// One script passes through each kind of step in an order that depends on the earlier ones: the
// inner button can be tapped because open-panel has switched its parent on.
TEST_F(ScriptScreen, StepsDriveTheScreenAndAreLogged) {
    std::string error;
    ASSERT_TRUE(
        run("# a comment\n"
            "tap Canvas/Ok\n"
            "expect Canvas/Label text=clicked 1\n"
            "\n"
            "tap Canvas/Ok\n"
            "wait-for Canvas/Label timeout=1 text=clicked 2\n"
            "expect Canvas/Panel inactive\n"
            "open-panel\n"
            "wait-for Canvas/Panel active\n"
            "tap Canvas/Panel/Inner\n"
            "key escape\n"
            "wait 0.5\n"
            "screenshot shot.png\n",
            error))
        << error;
    EXPECT_EQ(clicks, 2);
    // A single key step gives one press seen in one frame, not a key that stays down.
    EXPECT_EQ(keys->escapes, 1);
    ASSERT_GE(logged.size(), 3u);
    EXPECT_EQ(logged[0], "flow:2: tap Canvas/Ok");
    // Tests have no window, so the screenshot is skipped with a note and the script still
    // succeeds.
    EXPECT_EQ(logged.back(), "  (no window: screenshot skipped)");
}

TEST_F(ScriptScreen, AFailingStepNamesTheLineThePathAndWhy) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"tap Canvas/Nothing", "flow:1: tap failed: no object at 'Canvas/Nothing'"},
        {"wait 0\ntap Canvas/Panel/Inner", "flow:2: tap failed: 'Canvas/Panel/Inner' is inactive"},
        {"tap Canvas/Off", "flow:1: tap failed: 'Canvas/Off' is not interactable"},
        {"tap Canvas/Under", "flow:1: tap failed: 'Canvas/Under' is covered by 'Canvas/Cover'"},
        {"tap Canvas/Label", "flow:1: tap failed: 'Canvas/Label' does not take taps"},
        {"expect Canvas/Label text=nope", "flow:1: expect failed: 'Canvas/Label' shows \"\", not \"nope\""},
        {"expect Canvas/Panel active", "flow:1: expect failed: 'Canvas/Panel' is inactive"},
        {"wait-for Canvas/Panel timeout=0.2",
         "flow:1: wait-for failed: timed out after 0.2 s: 'Canvas/Panel' is inactive"},
        {"drag Canvas/Ok ten 0", "flow:1: drag failed: usage: drag PATH DX DY"},
        {"key hyper", "flow:1: key failed: unknown key 'hyper'"},
        {"wait -1", "flow:1: wait failed: usage: wait SECONDS"},
        {"tapp Canvas/Ok", "flow:1: unknown step 'tapp'"},
        {"tap \"Canvas/Ok", "flow:1: unclosed quote"},
        {"screenshot ../../etc/x.txt", "flow:1: screenshot failed: the screenshot file must end in .png"},
        {"screenshot no/such/dir/x.png", "flow:1: screenshot failed: no folder 'no/such/dir'"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string error;
        EXPECT_FALSE(run(c.script, error));
        // Compares the start of the message only, which leaves room for further detail after the
        // expected text.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
    EXPECT_EQ(clicks, 0);  // nothing failing was clicked
}

// Waiting is measured in frames and not in scaled game time, which hardly moves in a paused game
// and would leave the script stuck. One second is 60 frames.
TEST_F(ScriptScreen, WaitsCountFramesSoAPausedGameStillWaits) {
    engine::Time::setTimeScale(0.00001f);
    const int before = engine::Time::frameCount();
    std::string error;
    ASSERT_TRUE(run("wait 1", error)) << error;
    EXPECT_EQ(engine::Time::frameCount() - before, 60);
}

// Unquoted text= takes the rest of the line, inner quotes included, and loses the blanks at its
// end. Quoted text ends at the closing quote, so "active" after it is a token of its own.
TEST(ScriptTokens, QuotesKeepBlanksAndTextTakesTheRestOfTheLine) {
    struct Case {
        const char* line;
        std::vector<std::string> tokens;
    } cases[] = {
        {"tap  \"Time Challange Gates/Gate 1\"", {"tap", "Time Challange Gates/Gate 1"}},
        {"expect A/B text=RACE FINISHED  ", {"expect", "A/B", "text=RACE FINISHED"}},
        {"expect A/B text=\"two  blanks\" active", {"expect", "A/B", "text=two  blanks", "active"}},
        {"wait-for A timeout=3 text=a \"quoted\" word",
         {"wait-for", "A", "timeout=3", "text=a \"quoted\" word"}},
        {"expect A text=", {"expect", "A", "text="}},
    };
    for (auto& c : cases) {
        std::vector<std::string> out;
        std::string error;
        ASSERT_TRUE(ScriptRunner::tokenize(c.line, out, error)) << c.line;
        EXPECT_EQ(out, c.tokens) << c.line;
    }
}

}  // namespace
