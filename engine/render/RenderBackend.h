#pragma once
// Engine-internal: what a drawing backend implements. Game code uses Renderer.
#include <memory>
#include <string>

#include "engine/render/Renderer.h"

namespace engine {

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    virtual bool init(const WindowOptions& options, std::string& error) = 0;
    // Window events into Input and Screen.
    virtual void pumpEvents() = 0;
    virtual void renderFrame(Renderer::Stats& stats) = 0;
    virtual bool readPixels(Image& out, std::string& error) = 0;
    virtual bool saveScreenshot(const std::string& path, std::string& error) = 0;
    virtual void setWindowSize(int width, int height) = 0;
    // Drops everything tied to scene objects (after an engine reset).
    virtual void dropSceneState() = 0;
    virtual void shutdown() = 0;
    // Multisample count the window was made with; -1 where there is no window.
    virtual int antiAliasing() const = 0;
};

std::unique_ptr<RenderBackend> createNullBackend();

// The backend of runs with a window. A program chooses it at start-up (engine/render/Backends.h);
// without one, Renderer::start fails outside headless runs.
using WindowBackendFactory = std::unique_ptr<RenderBackend> (*)();
void setWindowBackend(WindowBackendFactory factory);
WindowBackendFactory windowBackend();

}  // namespace engine
