#pragma once
// Where the driving controls, the recover button, the speedometer and the top-centre panels go,
// from the safe area's size: landscape and portrait, phone and tablet. The buttons keep a size a
// thumb can hit and never overlap one another, the speedometer or the safe area's edge.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

struct LayoutBox {
    engine::vec2 min{0}, size{0};  // lower-left corner in the safe area, canvas units
    engine::vec2 max() const { return min + size; }
    bool overlaps(const LayoutBox& o) const {
        return min.x < o.max().x && o.min.x < max().x && min.y < o.max().y && o.min.y < max().y;
    }
};

struct RaceScreenBoxes {
    enum Item { Left, Right, Brake, Gas, Boost, Recover, Speedometer, Count };
    std::array<LayoutBox, Count> items;
    float topCentreY = 0;  // top of the game-type panels, from the safe area's top (negative down)
};

RaceScreenBoxes layOutRaceScreen(engine::vec2 safeArea);

// Applies layOutRaceScreen every frame (screens turn and resize) to the boxes it is given; each
// must sit directly in a safe-area box of the same canvas scale.
class RaceScreenLayout : public engine::Component {
  public:
    std::array<engine::ui::RectTransform*, RaceScreenBoxes::Count> items{};
    std::vector<engine::ui::RectTransform*> topCentre;  // top-anchored boxes of the top row's centre
    engine::ui::RectTransform* safeArea = nullptr;      // whose size counts

    void start() override { apply(); }
    void lateUpdate() override { apply(); }
    void apply();
};

}  // namespace game
