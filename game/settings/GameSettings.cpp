/*
 * Carries the panel's pending choices between the saved store, the widgets and the running game.
 * Enabling the component reads the store into members and draws them; the change methods then step
 * a member and redraw, while the volume setters convert a slider position to decibels and pass it
 * on at once. SaveAndClose writes the store first and then has the settings manager apply the
 * result, because the manager reads shadows and anti-aliasing back from the store. The second
 * component only switches the panel object on and off.
 */
#include "game/settings/GameSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/data/SaveManager.h"
#include "game/settings/AudioManager.h"
#include "game/settings/GameSettingsManager.h"

namespace game {

namespace {
// Returns a reference, so the out-of-range case needs a static string that outlives the call. A
// saved index outside the list shows a blank label instead of reading past the end.
const std::string& nameAt(const std::vector<std::string>& names, int i) {
    static const std::string none;
    return i >= 0 && i < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(i)] : none;
}
// Wraps to 0 after the last choice: with a count of 3, 0 gives 1, 1 gives 2 and 2 gives 0. A value
// already past the end also goes back to 0, as does any non-negative value when the list is empty.
int advance(int value, std::size_t count) {
    return value + 1 >= static_cast<int>(count) ? 0 : value + 1;
}
}  // namespace

void GameSettings::onEnable() {
    carControlInt = SaveManager::GetCarControlSetting();
    antiAliasInt = SaveManager::GetAntiAliasSetting();
    shadowsInt = SaveManager::GetShadowSetting();
    // Any nonzero stored value becomes 1, so the index fits the two unit names. SaveAndClose folds
    // the stored value the same way before comparing, so an untouched unit is not taken for a
    // change.
    kmMphInt = SaveManager::GetIsKm() != 0 ? 1 : 0;
    SetSavedStates();
}

void GameSettings::showChoices() {
    // Car control is shown by switching objects, not by text: the entry at carControlInt is active
    // and the others are not. An index outside the list leaves them all hidden.
    for (std::size_t i = 0; i < carControlGOList.size(); ++i)
        if (carControlGOList[i]) carControlGOList[i]->setActive(static_cast<int>(i) == carControlInt);
    if (shadowsText) shadowsText->text = nameAt(shadowNames, shadowsInt);
    if (antiAliasText) antiAliasText->text = nameAt(antiAliasNames, antiAliasInt);
    if (kmText) kmText->text = nameAt(kmMphNames, kmMphInt);
}

void GameSettings::SetSavedStates() {
    showChoices();
    // The toggles have no member behind them; SaveAndClose reads their state straight from the
    // widgets.
    if (skidmarksButton) skidmarksButton->setIsOnWithoutNotify(SaveManager::GetSkidmarskSetting());
    if (smokeButton) smokeButton->setIsOnWithoutNotify(SaveManager::GetSmokeSetting());
    if (minimapButton) minimapButton->setIsOnWithoutNotify(SaveManager::GetMinimapSetting());
    if (reflectionsButton) reflectionsButton->setIsOnWithoutNotify(SaveManager::GetReflectionSetting());
    if (headlightsButton) headlightsButton->setIsOnWithoutNotify(SaveManager::GetHeadlightSetting());
    // the sliders report their value, which sets the panel's decibels
    musicVolume = SaveManager::GetMusicVolume();
    effectVolume = SaveManager::GetEffectVolume();
    carVolume = SaveManager::GetCarVolume();
    // The store holds decibels and the slider a linear gain: -20 dB becomes 0.1 and 0 dB becomes
    // 1. Saved silence, -144 dB, comes back as a tiny gain near 0.00000006, not exactly 0.
    if (musicVolumeSlider) musicVolumeSlider->setValue(volumeConverter.DecibelToLinear(musicVolume));
    if (effectVolumeSlider) effectVolumeSlider->setValue(volumeConverter.DecibelToLinear(effectVolume));
    if (carVolumeSlider) carVolumeSlider->setValue(volumeConverter.DecibelToLinear(carVolume));
}

void GameSettings::ChangeCarControlType() {
    // Without choice objects the cycle still covers 0, 1 and 2, the values
    // GameSettingsManager::SetCarControl handles.
    carControlInt = advance(carControlInt, carControlGOList.empty() ? 3 : carControlGOList.size());
    showChoices();
}
void GameSettings::ChangeKmOrMph() {
    kmMphInt = advance(kmMphInt, kmMphNames.size());
    showChoices();
}
void GameSettings::ChangeShadows() {
    shadowsInt = advance(shadowsInt, shadowNames.size());
    showChoices();
}
void GameSettings::ChangeAntiAlias() {
    // Three default names give values 0 to 2, the range QualityLevelFor accepts. A fourth name
    // would produce 3, for which the engine's level is left alone.
    antiAliasInt = advance(antiAliasInt, antiAliasNames.size());
    showChoices();
}

// A gain of 0.5 becomes about -6 dB. The member is updated even without an audio manager, so
// SaveAndClose still stores the latest position.
void GameSettings::SetMusicVolume(float linear) {
    musicVolume = volumeConverter.LinearToDecibel(linear);
    if (AudioManager::instance) AudioManager::instance->SetMusicVolume(musicVolume);
}
void GameSettings::SetEffectVolume(float linear) {
    effectVolume = volumeConverter.LinearToDecibel(linear);
    if (AudioManager::instance) AudioManager::instance->SetEffectVolume(effectVolume);
}
void GameSettings::SetCarVolume(float linear) {
    carVolume = volumeConverter.LinearToDecibel(linear);
    if (AudioManager::instance) AudioManager::instance->SetCarVolume(carVolume);
}

void GameSettings::SaveAndClose() {
    auto* manager = GameSettingsManager::instance;
    // Taken before the saves below overwrite them; the comparison near the end needs the old
    // values to tell whether the quality level must be set again.
    const int savedAntiAlias = SaveManager::GetAntiAliasSetting();
    const int savedShadows = SaveManager::GetShadowSetting();
    if (antiAliasInt != savedAntiAlias) SaveManager::SaveAntiAliasSetting(antiAliasInt);
    if (shadowsInt != savedShadows) SaveManager::SaveShadowSetting(shadowsInt);
    if (kmMphInt != (SaveManager::GetIsKm() != 0 ? 1 : 0)) {
        SaveManager::SaveIsKm(kmMphInt);
        // Comes after the save, so whatever reads the unit from the store in response finds the
        // new one.
        EventManager::KmhOrMph();
    }
    if (carControlInt != SaveManager::GetCarControlSetting()) {
        SaveManager::SaveCarControlSetting(carControlInt);
        if (manager) manager->SetCarControl(carControlInt);
    }
    // The volumes are stored without a comparison and need no applying later, since the setters
    // have already passed them to the audio manager.
    SaveManager::SaveMusicVolume(musicVolume);
    SaveManager::SaveEffectVolume(effectVolume);
    SaveManager::SaveCarVolume(carVolume);
    if (skidmarksButton && skidmarksButton->isOn() != SaveManager::GetSkidmarskSetting())
        SaveManager::SaveSkidmarskSetting(skidmarksButton->isOn() ? 1 : 0);
    if (smokeButton && smokeButton->isOn() != SaveManager::GetSmokeSetting())
        SaveManager::SaveSmokeSetting(smokeButton->isOn() ? 1 : 0);
    if (minimapButton && minimapButton->isOn() != SaveManager::GetMinimapSetting())
        SaveManager::SaveMinimapSetting(minimapButton->isOn() ? 1 : 0);
    engine::Log::info("change reflection");
    if (reflectionsButton && reflectionsButton->isOn() != SaveManager::GetReflectionSetting()) {
        SaveManager::SaveReflectionSetting(reflectionsButton->isOn() ? 1 : 0);
        engine::Log::info("Save reflection");
    }
    if (headlightsButton && headlightsButton->isOn() != SaveManager::GetHeadlightSetting())
        SaveManager::SaveHeadlightSetting(headlightsButton->isOn());
    // Must follow the individual saves and precede the manager calls, which read the quality
    // values from the store.
    SaveManager::SaveAll();
    if (manager) {
        if (savedAntiAlias != antiAliasInt || savedShadows != shadowsInt) {
            manager->SetQualitySettings();
            engine::Log::info("Değişiklik yapıldı");
        }
        // Applied on each save, whether or not the toggle moved. A toggle the panel lacks leaves
        // its effect as it was.
        if (smokeButton) manager->SetSmokeSettings(smokeButton->isOn());
        if (skidmarksButton) manager->SetSkidmark(skidmarksButton->isOn());
        if (minimapButton) manager->SetMinimapSettings(minimapButton->isOn());
        if (reflectionsButton) manager->SetReflectionSettings(reflectionsButton->isOn());
        if (headlightsButton) manager->SetHeadLights(headlightsButton->isOn());
    }
    if (onClosed) onClosed();
}

void SettingsManager::ShowSettingsPanel() {
    if (AudioManager::instance) AudioManager::instance->playClickEffect();
    // When attachSettingsPanel built the panel, GameSettings sits on this same object, so showing
    // it reloads the store and drops choices left unsaved earlier.
    if (panel) panel->setActive(true);
}

void SettingsManager::HidePanel() {
    if (panel) panel->setActive(false);
}

}  // namespace game
