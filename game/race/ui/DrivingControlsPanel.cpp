/*
 * Builds the touch controls as a tree: the canvas, a safe-area box, two steering panels, then the
 * pedals, the boost and the recover button. Each driving button is tied to one control value, and
 * its position here is a placeholder for the layout to replace. The wheel is a child of the arrows
 * panel, so hiding that panel hides the wheel too.
 */
#include "game/race/ui/DrivingControlsPanel.h"

#include <cmath>
#include <optional>

#include "engine/input/DrivingInput.h"
#include "engine/render/Texture.h"
#include "engine/ui/DrivingButton.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiFactory.h"
#include "game/race/CarControlSelector.h"
#include "game/race/MobileButtonsHider.h"
#include "game/race/SteeringWheel.h"
#include "game/race/ui/HudStyle.h"

namespace game {

namespace {

namespace ui = engine::ui;
namespace anchor = engine::ui::anchor;
using B = engine::DrivingControls::Button;

void drivingButton(engine::GameObject* parent, B button, const char* name, const char* caption,
                   std::optional<ui::Icon> icon = std::nullopt) {
    // RaceScreenLayout places and sizes them
    auto* img =
        ui::makePanel(parent, name, anchor::BottomLeft, {0, 0}, {116, 116}, {0.06f, 0.07f, 0.12f, 0.55f});
    img->raycastTarget = true;
    auto* b = img->gameObject().addComponent<ui::DrivingButton>();
    b->button = button;
    b->targetGraphic = img;
    auto* label = ui::makeStretched(&img->gameObject(), "Text");
    if (icon) {
        // the picture over the caption, both scaling with the box the layout gives the button
        auto* pic = ui::makeIcon(&img->gameObject(), "Icon", *icon, anchor::Center, {0, 0}, 0);
        auto* rt = pic->gameObject().getComponent<ui::RectTransform>();
        // Anchors are fractions of the button: on a 116 unit box the picture spans 0.6 of it,
        // about 70 units each way, and the caption gets the strip below 0.34. The zero sizeDelta
        // makes the picture fill exactly that span.
        rt->setAnchors({0.2f, 0.34f}, {0.8f, 0.94f});
        rt->sizeDelta = {0, 0};
        label->setAnchors({0, 0.04f}, {1, 0.34f});
    }
    ui::addLabel(&label->gameObject(), caption, icon ? 22 : 26, hud::White, hud::Outline);
}

// A rim with three spokes and a mark at the top, white on clear, drawn once.
void makeWheelTexture() {
    if (engine::TextureStore::get("Hud/SteeringWheel")) return;
    const int n = 128;
    auto img = std::make_shared<engine::Image>();
    img->width = img->height = n;
    img->rgba.assign(n * n * 4, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Sampled at pixel centres: x = 0 gives u = -0.992 and x = 127 gives 0.992. Image rows
            // run downwards, hence the flipped v.
            float u = (x + 0.5f) / n * 2 - 1, v = 1 - (y + 0.5f) / n * 2;  // -1..1, v up
            float r = std::sqrt(u * u + v * v);
            float a = std::atan2(v, u) * 57.29578f;  // 90 = top
            bool rim = r > 0.78f && r < 0.97f;
            bool hub = r < 0.2f;
            // The level band makes the left and right spokes, and the v < 0 test leaves just the
            // lower half of the upright one. Reaching to 0.8 overlaps the rim, which begins at
            // 0.78, so no gap shows.
            bool spoke = r < 0.8f && (std::abs(v) < 0.07f || (v < 0 && std::abs(u) < 0.07f));
            // The mark covers 14 degrees of rim. The angle's jump from 180 to -180 is on the left,
            // far from 90, so no wrap is needed.
            bool mark = rim && std::abs(a - 90) < 7;
            // Skipped pixels keep the zero alpha they were filled with and stay clear.
            if (!rim && !hub && !spoke) continue;
            std::uint8_t* c = &img->rgba[(y * n + x) * 4];
            c[0] = 255;
            c[1] = mark ? 60 : 255;
            c[2] = mark ? 40 : 255;
            c[3] = 235;
        }
    engine::TextureStore::put("Hud/SteeringWheel", img);
}

// Where the arrows sit, the wheel: bottom left, a thumb's reach from the corner.
void buildSteeringWheel(engine::GameObject* arrows) {
    makeWheelTexture();
    auto* box = ui::makePanel(arrows, "SteeringWheel", anchor::BottomLeft, {hud::Margin, hud::Margin},
                              {230, 230}, {0, 0, 0, 0});
    // The clear box takes the touches and the picture lets them through, so they land on the
    // object that carries SteeringWheel.
    box->raycastTarget = true;
    auto* picture =
        ui::makeImage(&box->gameObject(), "Wheel", {0, 0}, {230, 230}, {1, 1, 1, 0.85f}, "Hud/SteeringWheel");
    picture->raycastTarget = false;
    auto* wheel = box->gameObject().addComponent<SteeringWheel>();
    wheel->wheel = picture->gameObject().getComponent<ui::RectTransform>();
    // Gives null when the panel has no child of that name, leaving that box unset.
    auto rectOf = [arrows](const char* name) {
        auto* t = arrows->transform().find(name);
        return t ? t->gameObject().getComponent<ui::RectTransform>() : nullptr;
    };
    wheel->leftBox = rectOf("Left");
    wheel->rightBox = rectOf("Right");
    // Hidden at first, so the panel begins with its arrows.
    box->gameObject().setActive(false);
}

// The tilt control has nothing to press for steering: a note where the arrows would be.
void buildTiltPanel(engine::GameObject* tilt) {
    auto* note = ui::makePanel(tilt, "TiltHint", anchor::BottomLeft, {hud::Margin, hud::Margin}, {260, 90},
                               hud::Backing);
    ui::addLabel(&ui::makeStretched(&note->gameObject(), "Text")->gameObject(), "TILT TO STEER", 26,
                 hud::White, hud::Outline);
}

}  // namespace

engine::GameObject* buildDrivingControls(std::function<void()> onRecover) {
    auto* canvas = ui::makeCanvas("DrivingControlsCanvas", {1280, 720}, -1);
    canvas->addComponent<MobileButtonsHider>();
    auto* controls = &ui::makeStretched(canvas, "Controls")->gameObject();
    controls->addComponent<ui::SafeArea>();
    // the steering panels fill the safe area, so the layout's boxes mean the same inside them
    auto* arrows = &ui::makeStretched(controls, "ArrowCarControl")->gameObject();
    auto* tilt = &ui::makeStretched(controls, "TiltCarControl")->gameObject();
    drivingButton(arrows, B::Left, "Left", "<");
    drivingButton(arrows, B::Right, "Right", ">");
    // Must follow the two arrows, which the wheel looks up by name in this panel.
    buildSteeringWheel(arrows);
    buildTiltPanel(tilt);
    // Leaves one steering panel showing until a choice is made.
    tilt->setActive(false);
    drivingButton(controls, B::Brake, "Brake", "BRAKE");
    drivingButton(controls, B::Gas, "Gas", "GAS");
    drivingButton(controls, B::Boost, "Boost", "NITRO", ui::Icon::Nitro);
    // The callback is moved into the button, so onRecover must not be used after this.
    auto* recover = ui::makeAnchoredButton(controls, "RecoverButton", "RECOVER", anchor::BottomLeft, {0, 0},
                                           {260, 80}, std::move(onRecover), hud::ButtonColour);
    recover->gameObject().getComponentInChildren<ui::Text>()->outlineWidth = hud::Outline;
    // Added last, so both panels and the wheel exist whenever the selector first runs.
    controls->addComponent<CarControlSelector>();
    return canvas;
}

}  // namespace game
