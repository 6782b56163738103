/*
 * Builds the consent screens as one hidden object tree and connects their buttons to the consent
 * flow. The buttons only pass the player's choice on; which panel shows next is decided by
 * PrivacyConsent, which receives pointers to the background and the panels at the end of the
 * build.
 */
#include "game/services/ui/ConsentScreens.h"

#include "engine/ui/UiFactory.h"
#include "game/services/PrivacyConsent.h"

namespace game {
namespace {

using engine::vec2;
using engine::vec4;
namespace ui = engine::ui;

const vec4 panelColor{0.09f, 0.11f, 0.16f, 0.97f};
const vec4 acceptColor{0.18f, 0.55f, 0.28f, 1};
const vec4 declineColor{0.45f, 0.2f, 0.2f, 1};
const vec4 linkColor{0.2f, 0.35f, 0.65f, 1};

// Returns the panel's object rather than its image, so the caller can hang the buttons under it
// and later switch the whole panel with one setActive.
engine::GameObject* panel(engine::GameObject* root, const char* name, const char* title, const char* body) {
    auto* p = ui::makeImage(root, name, {0, 0}, {720, 400}, panelColor);
    ui::makeText(&p->gameObject(), "Title", title, {0, 150}, {660, 50}, 32);
    auto* text = ui::makeText(&p->gameObject(), "Body", body, {0, 40}, {640, 160}, 20);
    text->color = {0.88f, 0.9f, 0.95f, 1};
    return &p->gameObject();
}

}  // namespace

// The button listeners capture `consent` by reference, so it must live as long as the canvas. A
// second call for the same component would point it at the new panels and leave the earlier canvas
// in place.
ConsentScreens buildConsentScreens(PrivacyConsent& consent) {
    ConsentScreens s;
    s.canvas = ui::makeCanvas("ConsentCanvas", {1280, 720}, 100);
    s.root = &ui::makeStretched(s.canvas, "ConsentScreens")->gameObject();
    // Much larger than the 1280 by 720 canvas, which leaves a wide margin for screens of another
    // shape.
    s.background = &ui::makeImage(s.root, "Background", {0, 0}, {4000, 4000}, {0, 0, 0, 0.7f})->gameObject();

    s.openningPanel = panel(s.root, "TermsOfUsePanel", "Terms of Use",
                            "To play GateRush please read and agree to our terms of use and privacy "
                            "policy. They say what the game keeps on this device and what it sends.");
    ui::makeButton(s.openningPanel, "PrivacyPolicyButton", "Privacy Policy", {-150, -120}, {240, 64},
                   linkColor)
        ->onClick.addListener([&consent] { consent.ShowTermsOfUse_PopUp(); });
    ui::makeButton(s.openningPanel, "AgreeButton", "I Agree", {150, -120}, {240, 64}, acceptColor)
        ->onClick.addListener([&consent] { consent.TermsOfUseAgreed(); });

    s.consentPanel = panel(s.root, "ConsentPanel", "Your Privacy",
                           "May we use your data to show you advertising that suits you? You can change "
                           "your answer later in the settings.");
    // Both answers go through SetConsentApproved and differ only in the flag. The listeners hide
    // nothing themselves.
    ui::makeButton(s.consentPanel, "NoButton", "No", {-150, -120}, {240, 64}, declineColor)
        ->onClick.addListener([&consent] { consent.SetConsentApproved(false); });
    ui::makeButton(s.consentPanel, "YesButton", "Yes", {150, -120}, {240, 64}, acceptColor)
        ->onClick.addListener([&consent] { consent.SetConsentApproved(true); });

    s.settingsPanel =
        panel(s.root, "PrivacySettingsPanel", "Privacy", "Your privacy choices for this device.");
    // Asks the flow for the consent question instead of changing the stored answer here.
    ui::makeButton(s.settingsPanel, "ChangeButton", "Change Answer", {-150, -120}, {240, 64}, linkColor)
        ->onClick.addListener([&consent] { consent.ShowConsent_PopUp(); });
    ui::makeButton(s.settingsPanel, "CloseButton", "Close", {150, -120}, {240, 64}, acceptColor)
        ->onClick.addListener([&consent] { consent.CloseFromSettings(); });

    // The panels are switched off one by one as well as through the root. Showing a screen
    // therefore takes both the root and the wanted panel, and switching on the root alone brings
    // up nothing.
    for (auto* p : {s.background, s.openningPanel, s.consentPanel, s.settingsPanel}) p->setActive(false);
    s.root->setActive(false);
    // The root isn't handed over: the flow finds it as the parent of openningPanel, so that panel
    // must stay a direct child of the root.
    consent.background = s.background;
    consent.openningPanel = s.openningPanel;
    consent.consentPanel = s.consentPanel;
    consent.settingsPanel = s.settingsPanel;
    return s;
}

}  // namespace game
