#pragma once

namespace engine {
class GameObject;
}

namespace game {

class GarageScreens;

// "Top Menu" (coins), "Car Screen" (browse, buy, race, the shops' buttons), "Car Info Panel" (the
// spec bars) and "PopUpBuy", the car receipt.
void buildCarScreen(engine::GameObject* canvas, GarageScreens* screens);

}  // namespace game
