#pragma once

namespace engine {
class GameObject;
}

namespace game {

class GarageScreens;

// "Cosmetic Shop" (categories, products, basket) and "Cosmetic PopUp", its receipt.
void buildCosmeticShop(engine::GameObject* canvas, GarageScreens* screens);

}  // namespace game
