#pragma once

namespace engine {
class GameObject;
}

namespace game {

class GarageScreens;

// "Performance Shop" (one button per category with its tier and next price) and "Performance
// PopUp", the tier receipt.
void buildPerformanceShop(engine::GameObject* canvas, GarageScreens* screens);

}  // namespace game
