/*
 * Owns the single drawing backend and drives it from two engine hooks, one feeding window events
 * and one drawing. start() picks the null or window backend, initialises it and installs the
 * hooks; stop() undoes this in reverse. Backend calls that may hang run inside a Step, which tells
 * a watcher thread what is running and since when. An engine reset drops scene state but keeps the
 * backend, and the hooks are then installed again.
 */
#include "engine/render/Renderer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

// Ends the program when one backend step hangs (a lost X server, a stuck GL driver): a test run
// must fail, not wait forever.
class StepGuard {
  public:
    ~StepGuard() { stop(); }
    void start(float seconds) {
        stop();
        // A limit of zero or less means no watcher thread, so steps may take any time.
        if (seconds <= 0) return;
        limit_ = seconds;
        quit_ = false;
        thread_ = std::thread([this] { watch(); });
    }
    void stop() {
        if (!thread_.joinable()) return;
        {
            // The watcher reads quit_ under the same lock. The notify then ends its wait early, so
            // the join need not sit out the 250 ms.
            std::lock_guard<std::mutex> l(m_);
            quit_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    void enter(const char* what) {
        // The name goes in before the time, so a watcher that sees the new time does not report
        // the previous step. Only the pointer is kept, so pass string literals.
        what_.store(what);
        since_.store(now());
    }
    // Zero means no step is running. Steps must not nest: the inner one's end would also stop the
    // watch on the outer.
    void leave() { since_.store(0); }

  private:
    static double now() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void watch() {
        std::unique_lock<std::mutex> l(m_);
        while (!quit_) {
            // Waking four times a second means a hang is noticed up to about 250 ms past the
            // limit; early wake-ups do no harm, as everything is checked again.
            cv_.wait_for(l, std::chrono::milliseconds(250));
            double s = since_.load();
            if (s > 0 && now() - s > limit_) {
                std::fprintf(stderr, "renderer: %s took longer than %.0f s; giving up\n", what_.load(),
                             limit_);
                std::fflush(stderr);
                // Ends at once without running destructors or exit handlers, which could
                // themselves block on the stuck step.
                std::_Exit(3);
            }
        }
    }
    std::thread thread_;
    std::mutex m_;
    std::condition_variable cv_;
    bool quit_ = false;
    float limit_ = 30;
    std::atomic<double> since_{0};
    std::atomic<const char*> what_{""};
};

struct State {
    // A program that ends without Renderer::stop() leaves the window to the OS: tearing OGRE down
    // among the other static destructors is not safe.
    ~State() { (void)backend.release(); }
    std::unique_ptr<RenderBackend> backend;
    WindowOptions options;
    Engine::HookId inputHook = 0, renderHook = 0;
    Renderer::Stats stats;
    StepGuard guard;
};
State& st() {
    static State s;
    return s;
}

// Marks a step for the length of a scope, so early returns end it too.
struct Step {
    explicit Step(const char* what) { st().guard.enter(what); }
    ~Step() { st().guard.leave(); }
};

void installHooks() {
    auto& s = st();
    // The engine may install its subsystems before start() has made a backend; start() then calls
    // this itself.
    if (!s.backend) return;
    // input first among the input-phase hooks, so events fed this frame are seen this frame
    s.inputHook = Engine::addHook(
        Engine::Phase::Input,
        [] {
            Step g("reading window events");
            st().backend->pumpEvents();
        },
        -100);
    s.renderHook = Engine::addHook(
        Engine::Phase::Render, [] { Renderer::renderNow(); }, 100);
}

// an engine reset drops every hook and object: forget scene state, keep the window (its hooks
// come back when the engine installs its subsystems again)
void dropSceneState() {
    // The old hook ids are left alone here, since installHooks() overwrites them.
    auto& s = st();
    if (!s.backend) return;
    s.backend->dropSceneState();
    s.stats = {};
}
const bool defined = Engine::defineSubsystem(SubsystemId::Render, {&installHooks, &dropSceneState});

}  // namespace

bool Renderer::start(const WindowOptions& options, std::string* error) {
    auto& s = st();
    // A second start keeps the running backend and ignores the new options.
    if (s.backend) return true;
    std::unique_ptr<RenderBackend> b;
    if (Application::isHeadless()) {
        b = createNullBackend();
    } else {
        if (!windowBackend()) {
            if (error) *error = "this program has no window backend (engine::useOgreBackend() at start-up)";
            return false;
        }
        b = windowBackend()();
    }
    // Started before init so that a hang while opening the window is caught as well.
    s.guard.start(options.stepTimeoutSeconds);
    std::string err;
    bool ok;
    {
        Step g("opening the window");
        ok = b->init(options, err);
    }
    if (!ok) {
        s.guard.stop();
        if (error) *error = err;
        Log::error("renderer: " + err);
        return false;
    }
    // Stored only after init succeeds, so a failed start leaves running() false and can be tried
    // again.
    s.backend = std::move(b);
    s.options = options;
    s.stats = {};
    installHooks();
    return true;
}

namespace {
// A new sample count needs a new window surface: swap the backend for a fresh one (the scene is
// read again on the next frame, so nothing is lost). Hooks stay, as this runs inside one.
void reopenForAntiAliasing(int samples) {
    auto& s = st();
    // Works on a copy: s.options keeps its negative antiAliasing, which is what lets renderNow()
    // follow later quality changes.
    WindowOptions o = s.options;
    o.width = Screen::width();
    o.height = Screen::height();
    o.antiAliasing = samples;
    s.backend->shutdown();
    std::string err;
    for (int attempt : {samples, 0}) {
        o.antiAliasing = attempt;
        auto b = windowBackend()();
        if (b->init(o, err)) {
            s.backend = std::move(b);
            if (attempt != samples)
                Log::warning("renderer: anti-aliasing x" + std::to_string(samples) +
                             " is not available here");
            return;
        }
    }
    Log::error("renderer: cannot reopen the window (" + err + "); drawing stops");
    // A null backend keeps the hooks' calls valid, and its count of -1 stops renderNow() from
    // trying to reopen again.
    s.backend = createNullBackend();
}
}  // namespace

void Renderer::stop() {
    auto& s = st();
    if (!s.backend) return;
    // Hooks go first so that none can reach a backend that is gone; the guard stops last because
    // closing is watched too.
    Engine::removeHook(s.inputHook);
    Engine::removeHook(s.renderHook);
    {
        Step g("closing the window");
        s.backend->shutdown();
    }
    s.backend.reset();
    s.guard.stop();
}

bool Renderer::running() {
    return st().backend != nullptr;
}
const char* Renderer::backendName() {
    return st().backend ? st().backend->name() : "none";
}

void Renderer::renderNow() {
    auto& s = st();
    if (!s.backend) return;
    Step g("drawing a frame");
    const int wanted = QualitySettings::current().antiAliasing;
    // Negative options mean the sample count follows the quality level, and a negative backend
    // count means there is no window. Going from level 7 to 8 changes 0 to 2 and reopens; 8 to 9
    // stays at 2 and does not.
    if (s.options.antiAliasing < 0 && s.backend->antiAliasing() >= 0 && s.backend->antiAliasing() != wanted &&
        QualitySettings::expensiveChangesRequested())
        reopenForAntiAliasing(wanted);
    // Timing starts after any reopening, so the statistics cover renderFrame() alone.
    auto t0 = std::chrono::steady_clock::now();
    s.backend->renderFrame(s.stats);
    s.stats.lastFrameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    s.stats.totalFrameMs += s.stats.lastFrameMs;
    ++s.stats.frames;
}

bool Renderer::readPixels(Image& out, std::string* error) {
    auto& s = st();
    // This message stands only when there is no backend; otherwise the backend supplies its own.
    std::string err = "the renderer is not running";
    bool ok = false;
    if (s.backend) {
        Step g("reading back the frame");
        ok = s.backend->readPixels(out, err);
    }
    if (!ok && error) *error = err;
    return ok;
}

bool Renderer::saveScreenshot(const std::string& path, std::string* error) {
    auto& s = st();
    std::string err = "the renderer is not running";
    bool ok = false;
    if (s.backend) {
        Step g("saving a screenshot");
        ok = s.backend->saveScreenshot(path, err);
    }
    if (!ok && error) *error = err;
    return ok;
}

void Renderer::setWindowSize(int width, int height) {
    if (st().backend) st().backend->setWindowSize(width, height);
}

const Renderer::Stats& Renderer::stats() {
    return st().stats;
}

// Gives -1 both when nothing is running and when the backend has no window.
int Renderer::antiAliasing() {
    return st().backend ? st().backend->antiAliasing() : -1;
}

}  // namespace engine
