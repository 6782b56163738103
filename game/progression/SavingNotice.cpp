#include "game/progression/SavingNotice.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/race/ui/RaceScreenLayout.h"

namespace game {

void SavingNotice::update() {
    bool show = !engine::Prefs::saving();
    // a disk that filled during play may have room again: try the waiting save now and then,
    // so the race's progress does not wait for the next thing the player buys
    if (show && (retryIn -= engine::Time::unscaledDeltaTime()) <= 0) {
        retryIn = kRetrySeconds;
        if (engine::Prefs::retryFailedFlush()) show = false;
    }
    if (show && message) {
        const std::string text = kLead + engine::Prefs::problem();
        if (message->text != text) message->text = text;
    }
    if (strip && strip->activeSelf() != show) strip->setActive(show);
    if (show) place();
}

void SavingNotice::keepClearOf(RaceScreenLayout* layout) {
    raceLayout = layout;
}

void SavingNotice::place() {
    auto* rt = strip ? strip->getComponent<engine::ui::RectTransform>() : nullptr;
    if (!rt) return;
    float height = kHeight;
    auto* layout = raceLayout.get();
    if (layout && layout->gameObject().activeInHierarchy()) {
        // the lowest control's lower edge, in screen pixels (y down)
        float lowest = 0;
        for (auto* item : layout->items)
            if (item && item->gameObject().activeInHierarchy())
                for (auto& c : item->screenCorners()) lowest = std::max(lowest, c.y);
        auto* canvas = gameObject().getComponent<engine::ui::Canvas>();
        const float scale = canvas ? canvas->scaleFactor() : 1.0f;
        if (lowest > 0 && scale > 0)
            height = std::clamp((static_cast<float>(engine::Screen::height()) - lowest) / scale - 2, 10.0f,
                                kHeight);
    }
    if (rt->sizeDelta.y != height) rt->sizeDelta.y = height;
    if (message) {
        message->fontSize = static_cast<int>(std::min(18.0f, std::round(height * 0.72f)));
        if (auto* m = message->gameObject().getComponent<engine::ui::RectTransform>())
            m->sizeDelta.y = height - 2;
    }
}

SavingNotice* SavingNotice::install() {
    if (auto* existing = engine::GameObject::find(kCanvas))
        if (auto* n = existing->getComponent<SavingNotice>()) return n;
    namespace ui = engine::ui;
    engine::BuildScope scope;
    // above the game's screens, below a full-screen advertisement
    auto* canvas = ui::makeCanvas(kCanvas, {1280, 720}, 150);
    engine::dontDestroyOnLoad(canvas);
    auto* notice = canvas->addComponent<SavingNotice>();
    auto* strip = &ui::makeRect(canvas, "Strip", {0, 0}, {1280, 36}, ui::anchor::Bottom)->gameObject();
    auto* rt = strip->getComponent<ui::RectTransform>();
    rt->anchorMin = {0, 0};  // the whole width on any screen shape
    rt->anchorMax = {1, 0};
    rt->sizeDelta = {0, 36};
    auto* backing = strip->addComponent<ui::Image>();
    backing->color = {0.45f, 0.05f, 0.05f, 0.85f};
    backing->raycastTarget = false;
    notice->message = ui::makeLabel(strip, "Message", kLead, ui::anchor::Center, {0, 0}, {1240, 34}, 18,
                                    {1, 1, 1, 1}, 1.5f);
    notice->strip = strip;
    notice->update();  // shown from the first frame on
    return notice;
}

}  // namespace game
