#pragma once
#include <array>
#include <string>

namespace game {

// The star goals shown before a race: the main goal and the goal for one, two and three stars.
class StarInfo {
  public:
    std::string mainInfo;
    std::array<std::string, 3> starInfoArray;

    StarInfo() = default;
    StarInfo(std::string main, std::array<std::string, 3> goals)
        : mainInfo(std::move(main)), starInfoArray(std::move(goals)) {}
    const std::string& MainInfo() const { return mainInfo; }
    void MainInfo(std::string v) { mainInfo = std::move(v); }
    const std::array<std::string, 3>& StarInfoArray() const { return starInfoArray; }
    void StarInfoArray(std::array<std::string, 3> v) { starInfoArray = std::move(v); }
};

}  // namespace game
