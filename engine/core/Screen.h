#pragma once

namespace engine {

// Size of the drawing surface in pixels; the window backend keeps it current, headless runs
// keep the default phone-like 1280x720.
class Screen {
  public:
    static int width();
    static int height();
    static float dpi();
    static void setSize(int w, int h);
    static void setDpi(float d);
    static void reset();
};

}  // namespace engine
