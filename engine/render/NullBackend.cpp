// The headless backend: keeps the render API working and draws nothing.
#include "engine/render/RenderBackend.h"

namespace engine {
namespace {
class NullBackend final : public RenderBackend {
  public:
    const char* name() const override { return "null"; }
    bool init(const WindowOptions&, std::string&) override { return true; }
    void pumpEvents() override {}
    // headless runs (soak tests, the race report) pay nothing for drawing
    void renderFrame(Renderer::Stats&) override {}
    bool readPixels(Image&, std::string& error) override {
        error = "no picture: the renderer runs headless";
        return false;
    }
    bool saveScreenshot(const std::string&, std::string& error) override {
        error = "cannot take a screenshot headless (run without --headless, e.g. under xvfb-run)";
        return false;
    }
    void setWindowSize(int, int) override {}
    void dropSceneState() override {}
    void shutdown() override {}
    int antiAliasing() const override { return -1; }
};
}  // namespace

std::unique_ptr<RenderBackend> createNullBackend() {
    return std::make_unique<NullBackend>();
}

namespace {
WindowBackendFactory& windowFactory() {
    static WindowBackendFactory f = nullptr;
    return f;
}
}  // namespace

void setWindowBackend(WindowBackendFactory factory) {
    windowFactory() = factory;
}
WindowBackendFactory windowBackend() {
    return windowFactory();
}

}  // namespace engine
