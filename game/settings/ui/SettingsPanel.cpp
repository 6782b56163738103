/*
 * Builds the settings panel in code and connects it to the race screen. Helpers make a captioned
 * row and return its control; buildSettingsPanel stores these controls in a GameSettings
 * component, whose methods the buttons and sliders call. attachSettingsPanel does this once for a
 * race screen, adds the component that shows and hides the panel, and puts an opening button on
 * the pause panel. The listeners capture plain pointers, so the components must live as long as
 * the buttons that use them.
 */
#include "game/settings/ui/SettingsPanel.h"

#include "engine/ui/UiFactory.h"
#include "game/race/SwitchScreensInGame.h"
#include "game/settings/GameSettings.h"

namespace game {

namespace ui = engine::ui;
using engine::vec2;
using engine::vec4;

namespace {
namespace theme = engine::ui::theme;
const vec4 kRowColour = theme::Raised;
const vec4 kChoiceColour{0.2f, 0.26f, 0.42f, 1};

// A row: caption on the left, its control placed by the caller on the right.
engine::GameObject* row(engine::GameObject* parent, const std::string& name, const std::string& caption,
                        vec2 pos) {
    auto* r = ui::makeImage(parent, name, pos, {520, 50}, kRowColour);
    ui::stylePanel(r, theme::SmallRadius * 1.5f);
    // With positions taken from the centre, the caption spans x -246 to 14 in a row from -260 to
    // 260. That leaves the right side free, for example for a choice button from 50 to 250.
    auto* t = ui::makeText(&r->gameObject(), "Caption", caption, {-116, 0}, {260, 46}, 24,
                           engine::ui::Text::Anchor::MiddleLeft);
    t->raycastTarget = false;
    return &r->gameObject();
}

// The returned label starts blank; GameSettings writes the current choice into it.
ui::Text* choice(engine::GameObject* parent, const std::string& name, const std::string& caption, vec2 pos,
                 std::function<void()> onTap) {
    auto* r = row(parent, name, caption, pos);
    auto* b = ui::makeButton(r, "Button", "", {150, 0}, {200, 42}, kChoiceColour);
    b->onClick.addListener(std::move(onTap));
    // Depends on makeButton naming its label child "Text"; there is no fallback if that name
    // changes.
    auto* label = b->gameObject().transform().find("Text")->gameObject().template getComponent<ui::Text>();
    label->fontSize = 24;
    return label;
}

ui::Toggle* toggle(engine::GameObject* parent, const std::string& name, const std::string& caption,
                   vec2 pos) {
    auto* r = row(parent, name, caption, pos);
    return ui::makeToggle(r, "Toggle", {200, 0}, {40, 40});
}

ui::Slider* slider(engine::GameObject* parent, const std::string& name, const std::string& caption, vec2 pos,
                   std::function<void(float)> onChange) {
    auto* r = row(parent, name, caption, pos);
    auto* s = ui::makeSlider(r, "Slider", {136, 0}, {220, 26}, true);
    // Added after the slider is made, so the callback hears only later changes, such as the saved
    // volume being set.
    s->onValueChanged.addListener(std::move(onChange));
    return s;
}
}  // namespace

GameSettings* buildSettingsPanel(engine::GameObject* parent) {
    // The backdrop fills the panel at any aspect; the rows sit on a card that fits the shortest
    // canvas the game meets (a 2340x1080 phone leaves 652 of the 720 units' height).
    ui::makeBackdrop(parent, "Backdrop", {theme::Backdrop.r, theme::Backdrop.g, theme::Backdrop.b, 0.94f});
    ui::makePanel(parent, "Card", engine::ui::anchor::Center, {0, 0}, {1160, 596}, theme::Panel);
    ui::makeFigure(parent, "Title", "SETTINGS", engine::ui::anchor::Center, {0, 258}, {600, 56}, 46);
    // Added before the rows because their listeners capture it. GameSettings tests its widget
    // pointers before use, so it can exist while they are still null.
    auto* gs = parent->addComponent<GameSettings>();

    const float left = -280, right = 280;
    // Row 0 is at 196, row 1 at 138 and row 6 at -152. A step of 58 leaves 8 units between rows 50
    // high, and the last row ends at -177, above the top of the save button at -208.
    auto y = [](int rowIndex) { return 196.0f - 58.0f * static_cast<float>(rowIndex); };
    gs->shadowsText = choice(parent, "Shadows", "Shadows", {left, y(0)}, [gs] { gs->ChangeShadows(); });
    gs->antiAliasText =
        choice(parent, "AntiAlias", "Anti-aliasing", {left, y(1)}, [gs] { gs->ChangeAntiAlias(); });
    gs->kmText = choice(parent, "Units", "Speed unit", {left, y(2)}, [gs] { gs->ChangeKmOrMph(); });
    auto* control = row(parent, "CarControl", "Car control", {left, y(3)});
    auto* controlButton = ui::makeButton(control, "Button", "", {150, 0}, {200, 42}, kChoiceColour);
    controlButton->onClick.addListener([gs] { gs->ChangeCarControlType(); });
    // The order is the meaning: each label's index in carControlGOList is the value saved and
    // given to SetCarControl, so TILT must stay at 1. The three lie on top of each other, and
    // GameSettings shows one at a time.
    for (const char* n : {"ARROWS", "TILT", "WHEEL"}) {
        auto* t = ui::makeText(&controlButton->gameObject(), n, n, {0, 0}, {200, 42}, 24);
        t->face = ui::Text::Face::Display;
        // The label covers the button and must let taps through to it.
        t->raycastTarget = false;
        gs->carControlGOList.push_back(&t->gameObject());
    }

    // No listeners here: a toggle takes effect only when SaveAndClose reads it.
    gs->skidmarksButton = toggle(parent, "Skidmarks", "Skid marks", {right, y(0)});
    gs->smokeButton = toggle(parent, "Smoke", "Tyre smoke", {right, y(1)});
    gs->minimapButton = toggle(parent, "Minimap", "Mini-map", {right, y(2)});
    gs->reflectionsButton = toggle(parent, "Reflections", "Reflections", {right, y(3)});
    gs->headlightsButton = toggle(parent, "Headlights", "Headlights", {right, y(4)});

    gs->musicVolumeSlider =
        slider(parent, "MusicVolume", "Music", {left, y(4)}, [gs](float v) { gs->SetMusicVolume(v); });
    gs->effectVolumeSlider =
        slider(parent, "EffectVolume", "Effects", {left, y(5)}, [gs](float v) { gs->SetEffectVolume(v); });
    gs->carVolumeSlider =
        slider(parent, "CarVolume", "Car", {left, y(6)}, [gs](float v) { gs->SetCarVolume(v); });

    // SaveAndClose looks up onClosed when the button is tapped, so attachSettingsPanel can set it
    // after the panel is built.
    ui::makeButton(parent, "Save", "SAVE", {0, -240}, {300, 64})->onClick.addListener([gs] {
        gs->SaveAndClose();
    });
    return gs;
}

void attachSettingsPanel(SwitchScreensInGame& screens) {
    auto* panel = screens.settingsPanel;
    // The settings manager calls this on each scene load; a panel that already carries
    // GameSettings is left as it is.
    if (!panel || panel->getComponent<GameSettings>()) return;
    auto* gs = buildSettingsPanel(panel);
    auto* manager = panel->addComponent<SettingsManager>();
    manager->panel = panel;
    auto* pause = screens.pausePanel;
    // Without this the panel would save but stay open, since GameSettings does not hide itself.
    gs->onClosed = [manager] { manager->HidePanel(); };
    // An existing "Settings" child is kept and gets no listener here. The new button can open the
    // panel although the manager sits on the hidden object, because it calls the method directly.
    if (pause && !pause->transform().find("Settings"))
        ui::makeButton(pause, "Settings", "SETTINGS", {0, -260}, {320, 80}, theme::Raised)
            ->onClick.addListener([manager] { manager->ShowSettingsPanel(); });
}

}  // namespace game
