#include "game/race/ui/RaceScreenLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "game/race/ui/HudStyle.h"

namespace game {

RaceScreenBoxes layOutRaceScreen(engine::vec2 area) {
    using engine::vec2;
    const float m = hud::Margin, g = 16;
    // a button about a sixth of the short side, shrunk when four of them do not fit across
    float b = std::clamp(std::min(area.x, area.y) * 0.17f, 84.0f, 132.0f);
    b = std::min(b, (area.x - 2 * m - 3 * g - g) / 4);
    const float groupWidth = 2 * b + g;
    const float speedo = std::clamp(b * 1.6f, 140.0f, 210.0f);
    const vec2 recoverSize{groupWidth, b * 0.62f};
    RaceScreenBoxes r;
    auto& it = r.items;
    it[RaceScreenBoxes::Left] = {{m, m}, {b, b}};
    it[RaceScreenBoxes::Right] = {{m + b + g, m}, {b, b}};
    it[RaceScreenBoxes::Gas] = {{area.x - m - b, m}, {b, b}};
    it[RaceScreenBoxes::Brake] = {{area.x - m - groupWidth, m}, {b, b}};
    it[RaceScreenBoxes::Boost] = {{area.x - m - b, m + b + g}, {b, b}};
    const float gap = area.x - 2 * (m + groupWidth);
    if (gap >= std::max(speedo, recoverSize.x) + 2 * g) {
        // landscape: the speedometer between the two groups, the recover button above it
        it[RaceScreenBoxes::Speedometer] = {{(area.x - speedo) / 2, m}, {speedo, speedo}};
        it[RaceScreenBoxes::Recover] = {{(area.x - recoverSize.x) / 2, m + speedo + g}, recoverSize};
    } else {
        // portrait: the speedometer above the brake, the recover button above the steering
        it[RaceScreenBoxes::Speedometer] = {{area.x - m - b - g - speedo, m + b + g}, {speedo, speedo}};
        it[RaceScreenBoxes::Recover] = {{m, m + b + g}, recoverSize};
    }
    // the top-centre panels (420 wide) sit under the corner panels when the screen is too narrow
    // for all in one row: clock and gates (or the speed-trap list, 240 high under the clock) 300
    // wide on the left, pause button and map 200 on the right
    r.topCentreY = area.x >= 300 + 200 + 420 + 4 * m ? -m : -(m + 84 + 8 + 240 + g);
    return r;
}

void RaceScreenLayout::apply() {
    if (!safeArea) return;
    if (auto* sa = safeArea->getComponent<engine::ui::SafeArea>()) sa->apply();
    const RaceScreenBoxes boxes = layOutRaceScreen(safeArea->rect().size());
    for (int i = 0; i < RaceScreenBoxes::Count; ++i) {
        auto* rt = items[i];
        if (!rt) continue;
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = boxes.items[i].min;
        rt->sizeDelta = boxes.items[i].size;
        if (i == RaceScreenBoxes::Speedometer) {
            // the dial's contents are laid out for a 200-unit disc
            const float k = boxes.items[i].size.x / 200.0f;
            rt->sizeDelta = {200, 200};
            rt->setScale({k, k});
        }
    }
    for (auto* rt : topCentre)
        if (rt) rt->anchoredPosition.y = boxes.topCentreY;
}

}  // namespace game
