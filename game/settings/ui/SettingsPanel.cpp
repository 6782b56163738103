#include "game/settings/ui/SettingsPanel.h"

#include "engine/ui/UiFactory.h"
#include "game/race/SwitchScreensInGame.h"
#include "game/settings/GameSettings.h"

namespace game {

namespace ui = engine::ui;
using engine::vec2;
using engine::vec4;

namespace {
constexpr vec4 kRowColour{0.12f, 0.16f, 0.26f, 0.95f};
constexpr vec4 kChoiceColour{0.2f, 0.4f, 0.8f, 1};

// A row: caption on the left, its control placed by the caller on the right.
engine::GameObject* row(engine::GameObject* parent, const std::string& name, const std::string& caption,
                        vec2 pos) {
    auto* r = ui::makeImage(parent, name, pos, {520, 56}, kRowColour);
    ui::makeText(&r->gameObject(), "Caption", caption, {-120, 0}, {260, 50}, 28,
                 engine::ui::Text::Anchor::MiddleLeft);
    return &r->gameObject();
}

ui::Text* choice(engine::GameObject* parent, const std::string& name, const std::string& caption, vec2 pos,
                 std::function<void()> onTap) {
    auto* r = row(parent, name, caption, pos);
    auto* b = ui::makeButton(r, "Button", "", {150, 0}, {200, 46}, kChoiceColour);
    b->onClick.addListener(std::move(onTap));
    auto* label = b->gameObject().transform().find("Text")->gameObject().template getComponent<ui::Text>();
    label->fontSize = 26;
    return label;
}

ui::Toggle* toggle(engine::GameObject* parent, const std::string& name, const std::string& caption,
                   vec2 pos) {
    auto* r = row(parent, name, caption, pos);
    return ui::makeToggle(r, "Toggle", {200, 0}, {44, 44});
}

ui::Slider* slider(engine::GameObject* parent, const std::string& name, const std::string& caption, vec2 pos,
                   std::function<void(float)> onChange) {
    auto* r = row(parent, name, caption, pos);
    auto* s = ui::makeSlider(r, "Slider", {140, 0}, {230, 30}, true);
    s->onValueChanged.addListener(std::move(onChange));
    return s;
}
}  // namespace

GameSettings* buildSettingsPanel(engine::GameObject* parent) {
    ui::makeImage(parent, "Backdrop", {0, 0}, {1280, 720}, {0.02f, 0.03f, 0.07f, 1});
    ui::makeText(parent, "Title", "SETTINGS", {0, 310}, {600, 70}, 52);
    auto* gs = parent->addComponent<GameSettings>();

    const float left = -280, right = 280;
    gs->shadowsText = choice(parent, "Shadows", "Shadows", {left, 220}, [gs] { gs->ChangeShadows(); });
    gs->antiAliasText =
        choice(parent, "AntiAlias", "Anti-aliasing", {left, 155}, [gs] { gs->ChangeAntiAlias(); });
    gs->kmText = choice(parent, "Units", "Speed unit", {left, 90}, [gs] { gs->ChangeKmOrMph(); });
    auto* control = row(parent, "CarControl", "Car control", {left, 25});
    auto* controlButton = ui::makeButton(control, "Button", "", {150, 0}, {200, 46}, kChoiceColour);
    controlButton->onClick.addListener([gs] { gs->ChangeCarControlType(); });
    for (const char* n : {"ARROWS", "TILT", "WHEEL"})
        gs->carControlGOList.push_back(
            &ui::makeText(&controlButton->gameObject(), n, n, {0, 0}, {200, 46}, 26)->gameObject());

    gs->skidmarksButton = toggle(parent, "Skidmarks", "Skid marks", {right, 220});
    gs->smokeButton = toggle(parent, "Smoke", "Tyre smoke", {right, 155});
    gs->minimapButton = toggle(parent, "Minimap", "Mini-map", {right, 90});
    gs->reflectionsButton = toggle(parent, "Reflections", "Reflections", {right, 25});
    gs->headlightsButton = toggle(parent, "Headlights", "Headlights", {right, -40});

    gs->musicVolumeSlider =
        slider(parent, "MusicVolume", "Music", {left, -40}, [gs](float v) { gs->SetMusicVolume(v); });
    gs->effectVolumeSlider =
        slider(parent, "EffectVolume", "Effects", {left, -105}, [gs](float v) { gs->SetEffectVolume(v); });
    gs->carVolumeSlider =
        slider(parent, "CarVolume", "Car", {left, -170}, [gs](float v) { gs->SetCarVolume(v); });

    ui::makeButton(parent, "Save", "SAVE", {0, -280}, {320, 80})->onClick.addListener([gs] {
        gs->SaveAndClose();
    });
    return gs;
}

void attachSettingsPanel(SwitchScreensInGame& screens) {
    auto* panel = screens.settingsPanel;
    if (!panel || panel->getComponent<GameSettings>()) return;
    auto* gs = buildSettingsPanel(panel);
    auto* manager = panel->addComponent<SettingsManager>();
    manager->panel = panel;
    auto* pause = screens.pausePanel;
    gs->onClosed = [manager] { manager->HidePanel(); };
    if (pause && !pause->transform().find("Settings"))
        ui::makeButton(pause, "Settings", "SETTINGS", {0, -260}, {320, 80})->onClick.addListener([manager] {
            manager->ShowSettingsPanel();
        });
}

}  // namespace game
