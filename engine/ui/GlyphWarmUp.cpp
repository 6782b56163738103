/*
 * Makes one nearly transparent label per size, all under one stretched parent that counts its own
 * updates and then switches itself off.
 */
#include "engine/ui/GlyphWarmUp.h"

#include "engine/ui/UiFactory.h"

namespace engine::ui {

void GlyphWarmUp::update() {
    // The first update leaves the labels active and the second deactivates their parent.
    if (++frames >= 2) gameObject().setActive(false);
}

void warmUpGlyphs(GameObject* canvas, const std::string& chars, std::initializer_list<int> sizes) {
    auto* root = &makeStretched(canvas, "GlyphWarmUp")->gameObject();
    root->addComponent<GlyphWarmUp>();
    for (int size : sizes) {
        auto* t = makeLabel(root, "Size" + std::to_string(size), chars, anchor::Center, {0, 0}, {4000, 200},
                            size, {1, 1, 1, 0.003f});
        t->wrap = false;
    }
}

}  // namespace engine::ui
