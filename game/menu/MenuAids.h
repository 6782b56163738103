#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace game {

class SwitchScreens;

// Keeps a row list as wide as its items (centred on the row, at least the view's width) and
// shows its scroll bar only while the items do not fit.
class FitRowToItems : public engine::Component {
  public:
    engine::ui::RectTransform* view = nullptr;
    engine::GameObject* bar = nullptr;
    void lateUpdate() override;
};

namespace menu {
// The small aids round the main menu, built onto its canvas once the screens exist: the services
// row of the main screen (rate, leaderboards, achievements, quests), the update notice (shown
// when the store has another version), the scrolling track list with its intro, the developer
// buttons, and the click sound of the services.
void buildMenuAids(engine::GameObject* canvas, SwitchScreens* screens);
// A row list that scrolls sideways when its items do not fit: `row` becomes the content of a
// view of its present box, with a bar below it carrying the ScrollBarEffect.
void makeScrollingRow(engine::GameObject* row, const std::string& viewName);
// Gives the scroll bar at `barPath` (when there is one) the list intro.
void addScrollIntro(const std::string& barPath);
}  // namespace menu

}  // namespace game
