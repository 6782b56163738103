#include "game/race/ui/DrivingControlsPanel.h"

#include "engine/input/DrivingInput.h"
#include "engine/ui/DrivingButton.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiFactory.h"
#include "game/race/ui/HudStyle.h"

namespace game {

engine::GameObject* buildDrivingControls(std::function<void()> onRecover) {
    namespace ui = engine::ui;
    namespace anchor = engine::ui::anchor;
    auto* canvas = ui::makeCanvas("DrivingControlsCanvas", {1280, 720}, -1);
    auto* controls = &ui::makeStretched(canvas, "Controls")->gameObject();
    controls->addComponent<ui::SafeArea>();
    using B = engine::DrivingControls::Button;
    const std::pair<B, const char*> buttons[] = {
        {B::Left, "Left"}, {B::Right, "Right"}, {B::Brake, "Brake"}, {B::Gas, "Gas"}, {B::Boost, "Boost"}};
    const char* captions[] = {"<", ">", "BRAKE", "GAS", "NITRO"};
    int i = 0;
    for (auto& [button, name] : buttons) {
        // RaceScreenLayout places and sizes them
        auto* img = ui::makePanel(controls, name, anchor::BottomLeft, {0, 0}, {116, 116},
                                  {0.06f, 0.07f, 0.12f, 0.55f});
        img->raycastTarget = true;
        auto* b = img->gameObject().addComponent<ui::DrivingButton>();
        b->button = button;
        b->targetGraphic = img;
        ui::addLabel(&ui::makeStretched(&img->gameObject(), "Text")->gameObject(), captions[i++], 26,
                     hud::White, hud::Outline);
    }
    auto* recover = ui::makeAnchoredButton(controls, "RecoverButton", "RECOVER", anchor::BottomLeft, {0, 0},
                                           {260, 80}, std::move(onRecover), hud::ButtonColour);
    recover->gameObject().getComponentInChildren<ui::Text>()->outlineWidth = hud::Outline;
    return canvas;
}

}  // namespace game
