#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace game {

// A car's headlight group, switched by the headlight setting and the scene: in the main menu the
// group shows with the lights as they are; in a night scene (`levelsWithHeadLights`) each light is
// on exactly when the setting is; anywhere else the whole group is hidden. Put on the car's
// "HeadLights" child; its children are the lights (lenses, beams) and are collected when created.
// Lenses drawn as a material of the car's body ("..._headlight") glow while the lights are on.
class HeadLights : public engine::Component {
  public:
    std::vector<engine::GameObject*> headLights;
    // Levels by their number in the worlds' track order ("Level02" is the second track) or by
    // their scene name.
    std::vector<std::string> levelsWithHeadLights{"Level02", "Level05"};
    std::shared_ptr<engine::Material> lensMaterial;
    engine::vec4 lensOn{1.0f, 0.97f, 0.85f, 1}, lensOff{0.32f, 0.33f, 0.36f, 1};

    void awake() override;
    void onEnable() override;
    void ChangeHeadLightState(bool value);

    // Whether the group is lit: shown with every light on.
    bool lit() const;

    // The scene's level name, "Level01" for the first track of content/worlds.json and so on;
    // empty for a scene that is not a track.
    static std::string levelNameOf(const std::string& sceneName);

    // The car's headlight group: its "HeadLights" child (made with two beams when the car's
    // template has none), with this component on it. Null for no car.
    static HeadLights* attachTo(engine::GameObject* car, bool withBeams);

  private:
    bool inList(const std::string& scene) const;
};

}  // namespace game
