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
    // The part of the screen not covered by notches, rounded corners or system bars, in pixels
    // from the top-left corner (x, y, width, height). The whole screen unless a platform (or a
    // test) sets insets; it follows size changes.
    struct Insets {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    static void setSafeAreaInsets(Insets insets);
    static Insets safeAreaInsets();
    static void reset();
};

}  // namespace engine
