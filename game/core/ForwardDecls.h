#pragma once

// Types that other subsystems own, named by event payloads.
namespace game {
class CarSpecs;     // the car specification component (garage)
class CarsAllData;  // the car ownership records (player data)
}  // namespace game
