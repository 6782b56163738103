#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;
using engine::ui::Image;  // not the pixel picture engine::Image

// A 1280x720 screen with one canvas at scale 1, and helpers to add boxes and tap them.
class UiTest : public testsupport::EngineTest {
  protected:
    GameObject* canvasObj = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        useFreeTypeFonts();  // the widget tests measure and draw real glyphs
        Screen::setSize(1280, 720);
        canvasObj = GameObject::create("Canvas");
        canvas = canvasObj->addComponent<Canvas>();
    }

    // A box of `size` centred at `pos` (canvas units from the parent's centre).
    RectTransform* box(const std::string& name, vec2 pos, vec2 size, GameObject* parent = nullptr) {
        auto* g = GameObject::create(name, &(parent ? parent : canvasObj)->transform());
        auto* rt = g->addComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
    Image* imageBox(const std::string& name, vec2 pos, vec2 size, GameObject* parent = nullptr) {
        return box(name, pos, size, parent)->gameObject().addComponent<Image>();
    }
    // Screen pixel (origin top-left) of a canvas point given from the canvas centre, y up.
    vec2 screenOf(vec2 fromCentre) const { return {640 + fromCentre.x, 360 - fromCentre.y}; }

    void tap(vec2 screen, int id = 0) {
        Input::feedPointer(id, screen.x, screen.y, PointerPhase::Began);
        step();
        Input::feedPointer(id, screen.x, screen.y, PointerPhase::Ended);
        step();
    }
    void drag(vec2 from, vec2 to, int steps = 5, int id = 0) {
        Input::feedPointer(id, from.x, from.y, PointerPhase::Began);
        step();
        for (int i = 1; i <= steps; ++i) {
            vec2 p = from + (to - from) * (float(i) / steps);
            Input::feedPointer(id, p.x, p.y, PointerPhase::Moved);
            step();
        }
        Input::feedPointer(id, to.x, to.y, PointerPhase::Ended);
        step();
    }
};

}  // namespace uitest
