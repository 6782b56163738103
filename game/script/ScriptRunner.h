#pragma once
// The UI script driver: a list of steps, one per line, run against the live scene, the way screen
// flows are tested and screenshots taken. The steps every screen needs are built in (tap, wait,
// wait-for, expect, key, drag, screenshot); a subsystem adds its own with addStep (see
// GameSteps.h for the race and profile steps).
//
// A line is a step name and its arguments, separated by blanks; "double quotes" keep blanks in
// one argument (a child path like "Time Challange Gates/Gate 1"); `name=value` arguments are
// options; `text=` takes the rest of the line when its value is not quoted. Blank lines and lines
// starting with # are skipped.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game::script {

// What the runner needs of the program around it.
struct ScriptHost {
    // Runs one frame of `dt` seconds (input, physics, update, render in a window).
    std::function<void(float dt)> stepFrame;
    // Saves the frame as a PNG; null when there is no window (screenshot steps are then skipped).
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    float frameSeconds = 1.0f / 60.0f;
    // Where each step's line goes (stdout by default).
    std::function<void(const std::string&)> log;
    // Why the run must end now (a stop signal), asked before every frame; empty: go on.
    std::function<std::string()> stopReason;
};

class ScriptRunner;

// One step being run: its arguments (options split off) and a place for its error.
struct StepContext {
    ScriptRunner& runner;
    int line = 0;
    std::vector<std::string> args;               // positional arguments
    std::map<std::string, std::string> options;  // name=value arguments
    std::string error;                           // set by a failing step

    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }
    std::optional<std::string> option(const std::string& name) const;
    bool hasFlag(const std::string& name) const;  // a bare word among the arguments
};

using StepFunction = std::function<bool(StepContext&)>;

class ScriptRunner {
  public:
    explicit ScriptRunner(ScriptHost host);
    ~ScriptRunner();

    // Adds (or replaces) a step; `usage` is shown for a line that calls it wrongly.
    void addStep(const std::string& name, const std::string& usage, StepFunction fn);
    bool hasStep(const std::string& name) const;

    // Runs every step; false at the first failure, `error` naming the script, line, step and path.
    bool runFile(const std::string& path, std::string& error);
    bool runText(const std::string& text, const std::string& scriptName, std::string& error);

    // For steps: frames at the host's pace, seconds of frames (unscaled: a paused race still
    // waits), and waiting for a condition (false when `timeoutSeconds` of frames pass first).
    void frames(int count);
    void waitSeconds(float seconds);
    bool waitUntil(const std::function<bool()>& condition, float timeoutSeconds);
    const ScriptHost& host() const { return host_; }
    void log(const std::string& line) const;

    // The object at a child path, inactive ones included; null with `why` set when there is none.
    static engine::GameObject* resolve(const std::string& path, std::string& why);
    // The text an object shows: its own Text, else the first one below it ("" and false if none).
    static bool textOf(engine::GameObject* go, std::string& text);
    // Why a tap on the object would not reach it (empty when it would): inactive, no widget,
    // not interactable, or covered by another widget.
    static std::string whyNotTappable(engine::GameObject* go);

    // Keeps something alive for the rest of the run (a race session a step started).
    void keep(std::shared_ptr<void> thing) { kept_.push_back(std::move(thing)); }

    // Splits a line into arguments (quotes and the rest-of-line `text=`); exposed for tests.
    static bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& error);

  private:
    struct Step {
        std::string usage;
        StepFunction fn;
    };
    void addBuiltInSteps();
    void stepOne();
    ScriptHost host_;
    std::map<std::string, Step> steps_;
    std::vector<std::shared_ptr<void>> kept_;
};

// The path of an object from its root ("MenuCanvas/PausePanel/Resume"), for messages.
std::string pathOf(const engine::GameObject* go);

}  // namespace game::script
