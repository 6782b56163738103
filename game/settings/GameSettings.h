#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/settings/VolumeConverter.h"

namespace game {

// The settings panel. Its choices live only while it is open: reloaded from the store each time it
// is shown, written back by SaveAndClose. Volume sliders are heard at once, before saving.
class GameSettings : public engine::Component {
  public:
    engine::ui::Toggle *skidmarksButton = nullptr, *smokeButton = nullptr, *minimapButton = nullptr,
                       *reflectionsButton = nullptr, *headlightsButton = nullptr;
    engine::ui::Text *shadowsText = nullptr, *antiAliasText = nullptr, *kmText = nullptr;
    engine::ui::Slider *musicVolumeSlider = nullptr, *effectVolumeSlider = nullptr,
                       *carVolumeSlider = nullptr;
    std::vector<std::string> kmMphNames{"KM/H", "MPH"};
    std::vector<std::string> antiAliasNames{"OFF", "2X", "4X"};
    std::vector<std::string> shadowNames{"OFF", "LOW", "HIGH"};
    std::vector<engine::GameObject*> carControlGOList;

    int carControlInt = 0, kmMphInt = 0, antiAliasInt = 0, shadowsInt = 0;
    float musicVolume = 0, effectVolume = 0, carVolume = 0;
    VolumeConverter volumeConverter;
    // Runs after saving (the panel's owner hides it).
    std::function<void()> onClosed;

    void onEnable() override;

    void SetSavedStates();
    void ChangeCarControlType();
    void ChangeKmOrMph();
    void ChangeShadows();
    void ChangeAntiAlias();
    void SetMusicVolume(float linear);
    void SetEffectVolume(float linear);
    void SetCarVolume(float linear);
    void SaveAndClose();

  private:
    void showChoices();
};

// Shows and hides the settings panel object.
class SettingsManager : public engine::Component {
  public:
    engine::GameObject* panel = nullptr;
    void ShowSettingsPanel();
    void HidePanel();
};

}  // namespace game
