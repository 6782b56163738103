/*
 * Holds the surface size, dpi and insets in one function-local static, which the setters write and
 * reset() returns to its defaults.
 */
#include "engine/core/Screen.h"

namespace engine {
namespace {
struct S {
    int w = 1280, h = 720;
    float dpi = 160;
    Screen::Insets insets;
};
S& s() {
    static S v;
    return v;
}
}  // namespace
int Screen::width() {
    return s().w;
}
int Screen::height() {
    return s().h;
}
float Screen::dpi() {
    return s().dpi;
}
void Screen::setSize(int w, int h) {
    // Zero or negative sizes become 1, so both stay positive.
    s().w = w > 0 ? w : 1;
    s().h = h > 0 ? h : 1;
}
void Screen::setDpi(float d) {
    s().dpi = d;
}
void Screen::setSafeAreaInsets(Insets i) {
    s().insets = i;
}
Screen::Insets Screen::safeAreaInsets() {
    return s().insets;
}
void Screen::reset() {
    s() = S{};
}
}  // namespace engine
