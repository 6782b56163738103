#include "app/WindowLoop.h"

#include <chrono>
#include <thread>

#include "app/StopSignal.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"

namespace app {

namespace {
void teardown() {
    engine::Engine::reset();
    engine::Renderer::stop();
}
}  // namespace

WindowLoopResult runWindowLoop(const WindowLoop& loop) {
    WindowLoopResult result;
    if (!engine::Renderer::start(loop.window, &result.error)) {
        result.code = 1;
        return result;
    }
    catchStopSignals();  // in place of the window library's, which only a played game reads
    using clock = std::chrono::steady_clock;
    try {
        if (loop.setUp) loop.setUp();
        auto last = clock::now();
        while (!engine::Application::quitRequested() && !stopSignal()) {
            const auto now = clock::now();
            const float dt = loop.fixedDt ? *loop.fixedDt : std::chrono::duration<float>(now - last).count();
            last = now;
            engine::Engine::step(dt);
            ++result.frames;
            if (loop.afterFrame)
                if (auto code = loop.afterFrame()) {
                    result.code = *code;
                    break;
                }
            // fixed-step runs are tools: as fast as the machine draws
            if (int fps = engine::Application::targetFrameRate(); fps > 0 && !loop.fixedDt)
                std::this_thread::sleep_until(now + std::chrono::duration_cast<clock::duration>(
                                                        std::chrono::duration<double>(1.0 / fps)));
        }
        if (loop.beforeTeardown) loop.beforeTeardown();
    } catch (...) {
        teardown();  // close the window before the error is reported
        throw;
    }
    teardown();
    return result;
}

}  // namespace app
