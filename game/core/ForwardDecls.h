#pragma once

// Types that other subsystems own, named by event payloads.
namespace game {
class CarSpecs;     // the car template component that applies bought items (garage)
class CarsAllData;  // the car ownership records (player data)
}  // namespace game
