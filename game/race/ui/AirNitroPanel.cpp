/*
 * Builds the air-time readout and the nitro bar with its icon as siblings under the parent, and
 * returns the air-time panel alone. The controller gets its pointers to the text and the panel
 * here, before the panel is hidden.
 */
#include "game/race/ui/AirNitroPanel.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/race/AirTimeController.h"
#include "game/race/NitroColorImages.h"

namespace game {

engine::GameObject* buildAirNitroPanel(engine::GameObject* parent) {
    using namespace engine::ui;
    auto* air = makeRect(parent, "AirTimePanel", {0, 150}, {360, 90});
    // The readout is display only, so touches pass through it to whatever lies beneath.
    air->gameObject().addComponent<CanvasGroup>()->blocksRaycasts = false;
    auto* ms = makeText(&air->gameObject(), "AirTimeMS", "+0.00\"", {0, 0}, {360, 90}, 72);
    ms->raycastTarget = false;
    // on an object of its own: hiding the race screen must not stop a flight being credited
    auto* controller = engine::GameObject::create("AirTimeController")->addComponent<AirTimeController>();
    controller->airTimeMsText = ms;
    controller->airTimeGO = &air->gameObject();
    air->gameObject().setActive(false);

    // the tank, over the speedometer at the bottom centre
    auto* bar = makeSlider(parent, "NitroSlider", {0, 250}, {200, 16});
    auto* barRect = bar->getComponent<RectTransform>();
    barRect->anchorMin = barRect->anchorMax = {0.5f, 0};
    bar->interactable = false;
    // Shows a full tank from the start without telling the slider's change listeners.
    bar->setValueWithoutNotify(1);
    auto* icon = makeIcon(parent, "NitroIcon", Icon::Nitro, {0.5f, 0}, {-122, 250}, 30);
    // A centred pivot puts the icon's middle, not a corner, at the given position.
    icon->getComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    // The tint is applied only if the slider has a fill rect with an image on it.
    if (auto* fill = bar->fillRect.get())
        if (auto* img = fill->gameObject().getComponent<Image>())
            img->color = NitroColorImages::originalColorImage;
    return &air->gameObject();
}

}  // namespace game
