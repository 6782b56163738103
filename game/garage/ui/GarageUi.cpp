/*
 * Shared helpers that the garage screens use to build widgets and then to reach them again by
 * name. setText() and show() go through child(), which starts from "MenuCanvas" on each call, so
 * no widget pointers are kept here; a path that leads nowhere is silently skipped. The number
 * helpers turn coins and tuning values into the text and 0-100 figures shown.
 */
#include "game/garage/ui/GarageUi.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace game::garage {

using engine::GameObject;
namespace ui = engine::ui;

namespace {
// The bars' scales in each category's own units (top speed km/h, torque, ABS, nitro, friction).
const float kBarMin[] = {100, 100, 0, 0, 0.5f};
const float kBarMax[] = {300, 900, 1, 120, 1.6f};  // the strongest transmission tier fits
}  // namespace

std::string coinFormat(int v) {
    // "{0:0,0}": at least two digits, thousands grouped
    std::string digits = fmt::format("{:02d}", std::abs(v));
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // The test counts the digits still to come: 1234567 gets a comma before index 1 (6 left)
        // and index 4 (3 left), giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

int zeroToHundred(int bar, float value) {
    // Rounds up and does not clamp: a top speed of 201 gives 50.5, shown as 51, and a value
    // outside the bar's range lands outside 0-100.
    return static_cast<int>(std::ceil((value - kBarMin[bar]) * 100.0f / (kBarMax[bar] - kBarMin[bar])));
}

// Child paths under the canvas, hidden panels included.
GameObject* child(const std::string& path) {
    auto* canvas = GameObject::find("MenuCanvas");
    auto* t = canvas ? canvas->transform().find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}
void setText(const std::string& path, const std::string& text) {
    if (auto* g = child(path))
        if (auto* t = g->getComponentInChildren<ui::Text>(true)) t->text = text;
}
void show(const std::string& path, bool on) {
    if (auto* g = child(path)) g->setActive(on);
}
ui::Button* button(GameObject* parent, const std::string& name, const std::string& label, engine::vec2 pos,
                   engine::vec2 size, std::function<void()> fn, engine::vec4 colour) {
    auto* b = ui::makeButton(parent, name, label, pos, size, colour);
    b->onClick.addListener(std::move(fn));
    return b;
}

void pinToEdge(const std::string& path, bool top) {
    auto* g = child(path);
    auto* rt = g ? g->getComponent<ui::RectTransform>() : nullptr;
    if (!rt) return;
    const float edge = top ? 1.0f : 0.0f;
    rt->setAnchors({rt->anchorMin.x, edge}, {rt->anchorMax.x, edge});
    // With the anchor moved 360 from the centre, the offset gives up the same amount: y 290
    // becomes -70 from the top, y -250 becomes 110 from the bottom. A second call on the same box
    // would shift it again.
    rt->anchoredPosition.y -= (edge - 0.5f) * 720.0f;
}

GameObject* addNewItemIcon(GameObject* parent, engine::vec2 at) {
    auto* icon = &ui::makeImage(parent, "NewItemIcon", at, {34, 34}, {0.95f, 0.2f, 0.15f, 1})->gameObject();
    ui::makeText(icon, "Text", "0", {0, 0}, {34, 34}, 20);
    // Hidden until a caller has a count to show.
    icon->setActive(false);
    return icon;
}

}  // namespace game::garage
