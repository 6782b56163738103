/*
 * Runs a text script against the game, one step per line, and stops at the first step that fails.
 * runText splits a line with tokenize, sorts the words into arguments and options, and calls the
 * function that addStep stored under the first word. Steps look objects up by path with resolve
 * and let time pass through stepOne, so seconds are counted in host frames of fixed length, not by
 * the clock. Taps, drags and keys go in through the engine's input feed, with frames run between
 * press and release so that the game can react.
 */
#include "game/script/ScriptRunner.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace game::script {

namespace {

using engine::GameObject;

// The pointer id the driver taps with: not the mouse, not a finger the window feeds.
constexpr int ScriptPointer = 77;

// Reads the whole word as seconds from 0 to 3600. stof stops at the first character it can't use,
// so comparing used with the length refuses "5s", and isfinite refuses "inf" and "nan". The result
// counts only when ok is true.
float parseSeconds(const std::string& s, bool& ok) {
    try {
        std::size_t used = 0;
        float v = std::stof(s, &used);
        ok = used == s.size() && std::isfinite(v) && v >= 0 && v <= 3600;
        return v;
    } catch (...) {
        ok = false;
        return 0;
    }
}

// Has no range limit, unlike parseSeconds, because drag offsets may be negative. On false, v may
// already have changed: "5px" leaves 5 in it.
bool parseNumber(const std::string& s, float& v) {
    try {
        std::size_t used = 0;
        v = std::stof(s, &used);
        return used == s.size() && std::isfinite(v);
    } catch (...) {
        return false;
    }
}

// Climbs from go to the root, so the test also holds when both are the same object. A null go
// gives false.
bool isAncestorOrSelf(const GameObject* ancestor, const GameObject* go) {
    for (const engine::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == ancestor) return true;
    return false;
}

// Averages two opposite corners: (10, 20) and (110, 60) give (60, 40). The object must have a
// RectTransform, as it is used unchecked here; whyNotTappable tests for one before calling this.
engine::vec2 centreOf(GameObject* go) {
    auto c = go->getComponent<engine::ui::RectTransform>()->screenCorners();
    return (c[0] + c[2]) * 0.5f;
}

// Key names a script may press.
std::optional<int> keyCode(std::string name) {
    // The cast to unsigned char is needed because tolower is undefined for negative char values,
    // which bytes beyond ASCII can be.
    for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    static const std::map<std::string, int> named = {
        {"escape", engine::Key::Escape},   {"return", engine::Key::Return},
        {"enter", engine::Key::Return},    {"space", engine::Key::Space},
        {"tab", engine::Key::Tab},         {"backspace", engine::Key::Backspace},
        {"left", engine::Key::Left},       {"right", engine::Key::Right},
        {"up", engine::Key::Up},           {"down", engine::Key::Down},
        {"shift", engine::Key::LeftShift}, {"ctrl", engine::Key::LeftCtrl},
    };
    if (auto it = named.find(name); it != named.end()) return it->second;
    // The name is in lower case by now, so "A" and "a" give the same key. Longer names must be in
    // the table above.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return engine::Key::letter(name[0]);
    return std::nullopt;
}

}  // namespace

// Builds the path from the leaf upwards, putting each parent in front: "Play", then "Menu/Play",
// then "Canvas/Menu/Play". A null object gives an empty path.
std::string pathOf(const GameObject* go) {
    std::string path;
    for (const engine::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        path = t->gameObject().name + (path.empty() ? "" : "/" + path);
    return path;
}

// Tells an option that is absent (nullopt) from one given without a value: "text=" yields an empty
// string, which a step can compare with.
std::optional<std::string> StepContext::option(const std::string& name) const {
    auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    return it->second;
}

// Looks only at the plain words, so a key=value word is not found here, whatever its key.
bool StepContext::hasFlag(const std::string& name) const {
    for (auto& a : args)
        if (a == name) return true;
    return false;
}

ScriptRunner::ScriptRunner(ScriptHost host) : host_(std::move(host)) {
    if (!host_.log)
        host_.log = [](const std::string& line) { std::printf("%s\n", line.c_str()), std::fflush(stdout); };
    addBuiltInSteps();
}

ScriptRunner::~ScriptRunner() = default;

// A second step with the same name replaces the first, so a caller can override a built-in one.
// The usage text is what runText shows when the function returns false without setting an error.
void ScriptRunner::addStep(const std::string& name, const std::string& usage, StepFunction fn) {
    steps_[name] = {usage, std::move(fn)};
}

bool ScriptRunner::hasStep(const std::string& name) const {
    return steps_.count(name) != 0;
}

void ScriptRunner::log(const std::string& line) const {
    host_.log(line);
}

namespace {
// Thrown out of a step when the host asks the run to end; the runner reports it as the step's end.
struct Stopped {
    std::string why;
};
}  // namespace

// The host is asked before each frame whether to end the run, and a non-empty reason leaves the
// step by exception from however deep it is. Steps should pass time through here, or through the
// helpers built on it, to stay stoppable. Stopped is caught in runText, so a call from outside a
// running step would let it escape.
void ScriptRunner::stepOne() {
    if (host_.stopReason)
        if (std::string why = host_.stopReason(); !why.empty()) throw Stopped{std::move(why)};
    host_.stepFrame(host_.frameSeconds);
}

void ScriptRunner::frames(int count) {
    for (int i = 0; i < count; ++i) stepOne();
}

// Rounds up to whole frames, so 2.5 frames' worth of time runs 3. The small subtraction absorbs
// float error: a quotient of 30.00001 gives 30 frames, not 31. Zero seconds runs no frame.
void ScriptRunner::waitSeconds(float seconds) {
    frames(static_cast<int>(std::ceil(seconds / host_.frameSeconds - 1e-4f)));
}

// Tests the condition before the first frame and again after each one, so something already true
// costs no time. With 1 s and frames of 0.25 s the limit is 4: four frames, five tests, then
// false. A timeout of 0 still tests once.
bool ScriptRunner::waitUntil(const std::function<bool()>& condition, float timeoutSeconds) {
    const int limit = static_cast<int>(std::ceil(timeoutSeconds / host_.frameSeconds));
    for (int i = 0; !condition(); ++i) {
        if (i >= limit) return false;
        stepOne();
    }
    return true;
}

// Finds an object by its path, inactive ones included, so callers that need an active one must
// check activeInHierarchy themselves. why is written only when null is returned.
GameObject* ScriptRunner::resolve(const std::string& path, std::string& why) {
    if (auto* go = GameObject::find(path)) return go;
    // not among the active ones: look through everything loaded, to say why
    auto slash = path.find('/');
    // Splits at the first slash: "Canvas/Menu/Play" gives the root name "Canvas" and the rest
    // "Menu/Play", which is looked up below that root.
    const std::string first = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? std::string{} : path.substr(slash + 1);
    // the scene's objects, then those kept across scenes (overlays, advertisements)
    for (engine::Scene* scene :
         {&engine::SceneManager::activeScene(), &engine::Runtime::get().persistentScene()}) {
        for (auto& owned : scene->objects()) {
            GameObject* go = owned.get();
            if (go->name != first) continue;
            if (rest.empty()) return go;
            // Several roots may share a name, so a root without the rest of the path does not end
            // the search; the next one of that name is tried.
            if (auto* t = go->transform().find(rest)) return &t->gameObject();
        }
    }
    // objects kept across scenes (the loading screen) live outside the active scene
    if (auto* root = rest.empty() ? nullptr : GameObject::find(first))
        if (auto* t = root->transform().find(rest)) return &t->gameObject();
    why = "no object at '" + path + "'";
    return nullptr;
}

// Prefers the object's own Text and falls back to one among its children, so a script can name a
// button and read its label. On false, text is left as it was.
bool ScriptRunner::textOf(GameObject* go, std::string& text) {
    auto* t = go->getComponent<engine::ui::Text>();
    if (!t) t = go->getComponentInChildren<engine::ui::Text>(true);
    if (!t) return false;
    text = t->text;
    return true;
}

// Returns an empty string when a tap at the object's centre would reach it, otherwise the first
// obstacle found. The order matters: centreOf needs the RectTransform checked earlier.
std::string ScriptRunner::whyNotTappable(GameObject* go) {
    const std::string path = pathOf(go);
    if (!go->activeInHierarchy()) return "'" + path + "' is inactive";
    if (!go->getComponent<engine::ui::RectTransform>() ||
        !go->getComponent<engine::ui::RectTransform>()->canvas())
        return "'" + path + "' is not a widget on a canvas";
    if (auto* s = go->getComponent<engine::ui::Selectable>(); s && (!s->enabled() || !s->isInteractable()))
        return "'" + path + "' is not interactable";
    bool handles = false;
    // Only the object's own components count, so a script must name the button itself and not its
    // label.
    for (auto& c : go->components())
        if (dynamic_cast<engine::ui::PointerClickHandler*>(c.get()) ||
            dynamic_cast<engine::ui::PointerDownHandler*>(c.get()) ||
            dynamic_cast<engine::ui::DragHandler*>(c.get()))
            handles = true;
    if (!handles) return "'" + path + "' does not take taps (no button or pointer handler)";
    auto* hit = engine::ui::EventSystem::hitTest(centreOf(go));
    if (!hit) return "'" + path + "' is not hit at its centre (no raycast target)";
    // A hit on a child counts too, as a button's label or icon often lies over its centre.
    if (!isAncestorOrSelf(go, &hit->gameObject()))
        return "'" + path + "' is covered by '" + pathOf(&hit->gameObject()) + "'";
    return {};
}

// Splits at white space outside quotes. A quote may open in the middle of a word and is dropped:
// tap "Main Menu/Play" gives two words, and text="a b" gives the one word text=a b. Returns false
// only for a quote left open.
bool ScriptRunner::tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
    out.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size()) break;
        std::string tok;
        // text= takes the rest of the line unless quoted
        if (line.compare(i, 5, "text=") == 0 && (i + 5 >= line.size() || line[i + 5] != '"')) {
            // Everything to the end of the line becomes the text, minus trailing spaces, so
            // "text=Hello there" needs no quotes. Other options must therefore stand before it: in
            // "text=Hi timeout=5" the timeout would be part of the text. Quoting the text lifts
            // this.
            tok = line.substr(i);
            while (!tok.empty() && std::isspace(static_cast<unsigned char>(tok.back()))) tok.pop_back();
            out.push_back(tok);
            return true;
        }
        bool quoted = false;
        while (i < line.size() && (quoted || !std::isspace(static_cast<unsigned char>(line[i])))) {
            char c = line[i++];
            if (c == '"') {
                // Only toggles the state and does not end the word, so quoted and bare parts that
                // touch are joined.
                quoted = !quoted;
            } else if (c == '\\' && quoted && i < line.size()) {
                // Inside quotes a backslash takes the next character as it is, which is how a
                // quote gets into a text. Outside quotes a backslash is an ordinary character.
                tok += line[i++];
            } else {
                tok += c;
            }
        }
        if (quoted) {
            error = "unclosed quote";
            return false;
        }
        // Also keeps an empty word, so "" in a script counts as an argument.
        out.push_back(tok);
    }
    return true;
}

// Reads the whole file before the first step runs. The path also serves as the script's name in
// log lines and errors.
bool ScriptRunner::runFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the script '" + path + "'";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return runText(text.str(), path, error);
}

// Each line is parsed only when its turn comes, so an unknown step or an open quote further down
// shows up after the earlier steps have run. On false, error starts with the script name and line
// number.
bool ScriptRunner::runText(const std::string& text, const std::string& scriptName, std::string& error) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank lines and comments are skipped, so the number matches the one an
        // editor shows.
        ++number;
        // getline leaves the carriage return of a CRLF file. Without this, an empty line would
        // pass the blank test below and yield no word for tokens[0].
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        const std::string where = scriptName + ":" + std::to_string(number);
        std::vector<std::string> tokens;
        std::string why;
        if (!tokenize(line, tokens, why)) {
            error = where + ": " + why + " in '" + line.substr(first) + "'";
            return false;
        }
        auto it = steps_.find(tokens[0]);
        if (it == steps_.end()) {
            std::string known;
            for (auto& [name, step] : steps_) known += (known.empty() ? "" : ", ") + name;
            error = where + ": unknown step '" + tokens[0] + "' (steps: " + known + ")";
            return false;
        }
        // Each step gets a fresh context, so no argument, option or error carries over from the
        // line before.
        StepContext ctx{*this, number, {}, {}, {}};
        for (std::size_t k = 1; k < tokens.size(); ++k) {
            // "timeout=5" becomes an option, since find gives npos, larger than eq, when there is
            // no slash. "Menu/a=b" stays an argument because its slash comes first, and so does
            // "=x", which has no key. The split is at the first '=', so a value may hold more of
            // them; a repeated option keeps the last value.
            auto eq = tokens[k].find('=');
            // a path may hold '=' only after a '/', options are single words
            if (eq != std::string::npos && eq > 0 && tokens[k].find('/') > eq)
                ctx.options[tokens[k].substr(0, eq)] = tokens[k].substr(eq + 1);
            else
                ctx.args.push_back(tokens[k]);
        }
        // Logged before the step runs, so the last script line in the log is the one being worked
        // on.
        log(where + ": " + line.substr(first));
        bool ok = false;
        try {
            ok = it->second.fn(ctx);
        } catch (const Stopped& stop) {
            error = where + ": " + tokens[0] + " stopped: " + stop.why;
            return false;
        }
        if (!ok) {
            error = where + ": " + tokens[0] +
                    " failed: " + (ctx.error.empty() ? "usage: " + it->second.usage : ctx.error);
            return false;
        }
    }
    return true;
}

void ScriptRunner::addBuiltInSteps() {
    addStep("wait", "wait SECONDS", [](StepContext& c) {
        bool ok = false;
        // With a wrong number of words ok stays false, so the one test below covers both a missing
        // and a bad value.
        float s = c.args.size() == 1 ? parseSeconds(c.args[0], ok) : 0;
        if (!ok) return c.fail("usage: wait SECONDS (0 to 3600)");
        c.runner.waitSeconds(s);
        return true;
    });

    addStep("wait-for", "wait-for PATH [active|inactive|gone|text=TEXT] [timeout=SECONDS]",
            [](StepContext& c) {
                if (c.args.empty() || c.args.size() > 2)
                    return c.fail("usage: wait-for PATH [active|inactive|gone|text=TEXT] [timeout=SECONDS]");
                const std::string path = c.args[0];
                // The word "active" needs no test of its own: without "inactive" or "gone" the
                // object has to be active.
                const bool wantInactive = c.hasFlag("inactive");
                const bool wantGone = c.hasFlag("gone");  // destroyed, or never made
                const auto wantText = c.option("text");
                float timeout = 10;
                if (auto t = c.option("timeout")) {
                    bool ok = false;
                    timeout = parseSeconds(*t, ok);
                    if (!ok) return c.fail("timeout= expects seconds from 0 to 3600, got '" + *t + "'");
                }
                // Holds what was wrong at the latest test, so that a timeout can say what the wait
                // was still missing.
                std::string last;
                bool ok = c.runner.waitUntil(
                    [&] {
                        std::string why;
                        // Looked up anew at each test, because the frames in between may create or
                        // destroy the object and a kept pointer could dangle.
                        GameObject* go = ScriptRunner::resolve(path, why);
                        // The comma stores the message and then returns the bool after it. An
                        // inactive object is not gone, since resolve finds those as well.
                        if (wantGone) return last = "'" + path + "' is still there", go == nullptr;
                        // A missing object does not count as inactive: that wait goes on until the
                        // object exists and is inactive.
                        if (!go) return last = why, false;
                        if (wantInactive)
                            return last = "'" + path + "' is still active", !go->activeInHierarchy();
                        if (!go->activeInHierarchy()) return last = "'" + path + "' is inactive", false;
                        if (wantText) {
                            std::string shown;
                            if (!ScriptRunner::textOf(go, shown))
                                return last = "'" + path + "' has no text", false;
                            last = "'" + path + "' shows \"" + shown + "\", not \"" + *wantText + "\"";
                            return shown == *wantText;
                        }
                        return true;
                    },
                    timeout);
                if (!ok) {
                    char secs[32];
                    // %g prints 10 as "10" and 0.5 as "0.5", where std::to_string would add
                    // trailing zeros.
                    std::snprintf(secs, sizeof secs, "%g", timeout);
                    return c.fail("timed out after " + std::string(secs) + " s: " + last);
                }
                return true;
            });

    // Tests once, without running a frame; for a state that still has to come about, a script uses
    // wait-for.
    addStep("expect", "expect PATH [active|inactive|text=TEXT]", [](StepContext& c) {
        if (c.args.empty() || c.args.size() > 2)
            return c.fail("usage: expect PATH [active|inactive|text=TEXT]");
        std::string why;
        GameObject* go = ScriptRunner::resolve(c.args[0], why);
        if (!go) return c.fail(why);
        if (c.hasFlag("inactive")) {
            if (go->activeInHierarchy()) return c.fail("'" + c.args[0] + "' is active");
            return true;
        }
        if (!go->activeInHierarchy()) return c.fail("'" + c.args[0] + "' is inactive");
        if (auto want = c.option("text")) {
            std::string shown;
            if (!ScriptRunner::textOf(go, shown)) return c.fail("'" + c.args[0] + "' has no text");
            if (shown != *want)
                return c.fail("'" + c.args[0] + "' shows \"" + shown + "\", not \"" + *want + "\"");
        }
        return true;
    });

    addStep("tap", "tap PATH", [](StepContext& c) {
        if (c.args.size() != 1) return c.fail("usage: tap PATH");
        std::string why;
        GameObject* go = ScriptRunner::resolve(c.args[0], why);
        if (!go) return c.fail(why);
        // Refuses a tap that would not reach the object, so the step fails with the reason instead
        // of pressing whatever lies on top.
        if (auto no = ScriptRunner::whyNotTappable(go); !no.empty()) return c.fail(no);
        engine::vec2 p = centreOf(go);
        engine::Input::feedPointer(ScriptPointer, p.x, p.y, engine::PointerPhase::Began);
        // Press and release each get a frame of their own, so the game sees the pointer go down
        // before it goes up.
        c.runner.frames(1);
        engine::Input::feedPointer(ScriptPointer, p.x, p.y, engine::PointerPhase::Ended);
        c.runner.frames(1);
        return true;
    });

    addStep("drag", "drag PATH DX DY", [](StepContext& c) {
        float dx = 0, dy = 0;
        if (c.args.size() != 3 || !parseNumber(c.args[1], dx) || !parseNumber(c.args[2], dy))
            return c.fail("usage: drag PATH DX DY (pixels, y down)");
        std::string why;
        GameObject* go = ScriptRunner::resolve(c.args[0], why);
        if (!go) return c.fail(why);
        if (auto no = ScriptRunner::whyNotTappable(go); !no.empty()) return c.fail(no);
        engine::vec2 p = centreOf(go);
        engine::Input::feedPointer(ScriptPointer, p.x, p.y, engine::PointerPhase::Began);
        c.runner.frames(1);
        constexpr int moves = 8;
        // Moves in eight equal parts with a frame after each: from x = 100 with DX 80 the pointer
        // passes 110, 120 and so on to 180. With press and release the step takes ten frames.
        for (int i = 1; i <= moves; ++i) {
            engine::Input::feedPointer(ScriptPointer, p.x + dx * i / moves, p.y + dy * i / moves,
                                       engine::PointerPhase::Moved);
            c.runner.frames(1);
        }
        engine::Input::feedPointer(ScriptPointer, p.x + dx, p.y + dy, engine::PointerPhase::Ended);
        c.runner.frames(1);
        return true;
    });

    addStep("key", "key NAME [SECONDS]", [](StepContext& c) {
        if (c.args.empty() || c.args.size() > 2) return c.fail("usage: key NAME [SECONDS held]");
        auto code = keyCode(c.args[0]);
        if (!code)
            return c.fail("unknown key '" + c.args[0] +
                          "' (escape, return, space, tab, backspace, left, right, up, down, shift, ctrl, a "
                          "letter or digit)");
        // Added to the one frame the key is down in any case, so "key space" without a time is a
        // press of a single frame.
        float held = 0;
        if (c.args.size() == 2) {
            bool ok = false;
            held = parseSeconds(c.args[1], ok);
            if (!ok) return c.fail("key: hold time expects seconds from 0 to 3600");
        }
        engine::Input::feedKey(*code, true);
        c.runner.frames(1);
        c.runner.waitSeconds(held);
        engine::Input::feedKey(*code, false);
        c.runner.frames(1);
        return true;
    });

    addStep("screenshot", "screenshot FILE.png", [](StepContext& c) {
        if (c.args.size() != 1) return c.fail("usage: screenshot FILE.png");
        const std::filesystem::path file(c.args[0]);
        // the step writes the one PNG it names, into a folder that already exists
        if (file.extension() != ".png")
            return c.fail("the screenshot file must end in .png: '" + c.args[0] + "'");
        // A bare file name has an empty parent path, which is_directory would not accept, so the
        // current folder stands in for it.
        const auto dir = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
        std::error_code ec;
        // Passing ec makes a file system error count as "not a folder" instead of throwing out of
        // the step.
        if (!std::filesystem::is_directory(dir, ec))
            return c.fail("no folder '" + dir.string() + "' for the screenshot");
        if (std::filesystem::is_directory(file, ec)) return c.fail("'" + c.args[0] + "' is a folder");
        // A host without a screenshot function passes the step, so the same script also runs
        // without a window. The checks on the name come first and apply there too.
        if (!c.runner.host().screenshot) {
            c.runner.log("  (no window: screenshot skipped)");
            return true;
        }
        std::string err;
        if (!c.runner.host().screenshot(file.string(), err)) return c.fail(err);
        c.runner.log("  saved " + file.string());
        return true;
    });
}

}  // namespace game::script
