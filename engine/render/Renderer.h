#pragma once
#include <string>

#include "engine/render/Texture.h"

namespace engine {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    std::string title = "GateRush";
    bool resizable = true;
    // Multisample count of the window; -1 follows the quality level.
    int antiAliasing = -1;
    // A step of the window or GL (start-up, a frame, a read-back) that takes longer than this ends
    // the program with a message instead of hanging it; 0 turns the guard off.
    float stepTimeoutSeconds = 30.0f;
};

// The drawing side of the engine. start() opens the window (SDL2) and the OGRE renderer, or the
// null backend when the application is headless; every engine frame then ends with a render.
// The renderer outlives engine resets: scene objects are re-read every frame.
class Renderer {
  public:
    static bool start(const WindowOptions& options = {}, std::string* error = nullptr);
    static void stop();
    static bool running();
    static const char* backendName();  // "ogre", "null", or "none" before start

    // Draws the current scene now (outside Engine::step; tools and tests).
    static void renderNow();
    // The last frame, top row first, RGBA8. False (and a message) where there is no picture.
    static bool readPixels(Image& out, std::string* error = nullptr);
    static bool saveScreenshot(const std::string& path, std::string* error = nullptr);
    // Resizes the window (as a player dragging its border would); Screen follows.
    static void setWindowSize(int width, int height);
    // Multisample count in use (0 none, -1 headless). A quality level with another count, set with
    // applyExpensiveChanges, reopens the window with it before the next frame.
    static int antiAliasing();

    struct Stats {
        int frames = 0;
        int drawnRenderers = 0;
        int drawnParticles = 0;
        int overlayBatches = 0;
        int overlayTriangles = 0;
        double lastFrameMs = 0;   // wall time of the last render (scene sync and drawing)
        double totalFrameMs = 0;  // summed over every render since start/reset
        double totalSyncMs = 0;   // of which reading the scene into the backend
    };
    static const Stats& stats();
};

// Makes the OGRE renderer in an SDL2 window the backend of runs with a window. Defined in its own
// link target, engine_render_ogre: only the program and the window tests link OGRE and SDL.
void useOgreBackend();

}  // namespace engine
