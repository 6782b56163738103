#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

// A text widget. Game code sets `text` directly, as the design does.
class Text : public Component {
public:
    std::string text;
    vec4 color{1, 1, 1, 1};
    int fontSize = 14;
};

}  // namespace engine::ui
