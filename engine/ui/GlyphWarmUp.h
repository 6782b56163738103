#pragma once
#include <initializer_list>
#include <string>

#include "engine/core/Component.h"

namespace engine::ui {

// The window renderer only shows glyphs that were in the font atlas when it first uploaded it, so
// a screen draws every character it will write, at every size it writes them, (all but
// invisibly) in its first frames; then this hides them.
class GlyphWarmUp : public Component {
  public:
    int frames = 0;
    void update() override;
};

// Adds the warm-up texts under `canvas`.
void warmUpGlyphs(GameObject* canvas, const std::string& chars, std::initializer_list<int> sizes);

}  // namespace engine::ui
