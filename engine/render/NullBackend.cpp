// The headless backend: keeps the render API working and draws nothing.
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ScreenDraw.h"

namespace engine {
namespace {
class NullBackend final : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    bool init(const WindowOptions&, std::string&) override { return true; }
    void pumpEvents() override {}
    void renderFrame(Renderer::Stats& stats) override {
        // the overlay sources still run, so UI code behaves the same with and without a window
        ui::DrawList list;
        ScreenDraw::collect(list);
        stats.overlayBatches = static_cast<int>(buildScreenBatches(list).size());
    }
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

std::unique_ptr<RenderBackend> createNullBackend() { return std::make_unique<NullBackend>(); }

}  // namespace engine
