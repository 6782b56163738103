#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiOverlay.h"

namespace engine::ui {

float CanvasScaler::computeScaleFactor(int w, int h) const {
    if (mode == Mode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1.0f;
    // blend in log space, so a screen twice as wide and half as high scales by 1 at 0.5
    float lw = std::log2(w / referenceResolution.x);
    float lh = std::log2(h / referenceResolution.y);
    float m = math::clamp01(matchWidthOrHeight);
    return std::exp2(lw + (lh - lw) * m);
}

float Canvas::scaleFactor() const {
    if (auto* s = getComponent<CanvasScaler>(); s && s->enabled())
        return s->computeScaleFactor(Screen::width(), Screen::height());
    return 1.0f;
}

vec2 Canvas::size() const {
    float f = scaleFactor();
    return {Screen::width() / f, Screen::height() / f};
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

Affine Canvas::toScreen() const {
    float f = scaleFactor();
    Affine m(1.0f);
    m[0] = vec3(f, 0, 0);
    m[1] = vec3(0, -f, 0);  // y up in the canvas, down on the screen
    m[2] = vec3(0, static_cast<float>(Screen::height()), 1);
    return m;
}

void Canvas::awake() {}

namespace {
// The UI subsystem, defined here as every program with a UI links the canvas: pointer dispatch,
// and the overlay source (the screen drawing forgets its sources on a reset; Ui installs after Render).
const bool defined = Engine::defineSubsystem(SubsystemId::Ui, {&EventSystem::install, &EventSystem::reset}) &&
                     Engine::defineSubsystem(SubsystemId::Ui, {&ensureOverlaySource, nullptr});
}  // namespace

namespace {
std::vector<Canvas*>& registry() {
    // never destroyed: canvases leave it from their destructors during static teardown
    static auto& r = *new std::vector<Canvas*>;
    return r;
}
}  // namespace

void Canvas::onEnable() {
    if (std::find(registry().begin(), registry().end(), this) == registry().end()) registry().push_back(this);
}

void Canvas::onDisable() {
    std::erase(registry(), this);
}

Canvas::~Canvas() {
    std::erase(registry(), this);
}

const std::vector<Canvas*>& Canvas::enabledCanvases() {
    return registry();
}

}  // namespace engine::ui
