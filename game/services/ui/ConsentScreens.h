#pragma once
#include "engine/core/GameObject.h"

namespace game {

class PrivacyConsent;

// The consent screens on their own canvas above everything: a dimming background, the
// terms-of-use panel (with the privacy-policy link), the consent question and the privacy settings.
// Hidden until the flow shows one; the buttons call `consent`.
struct ConsentScreens {
    engine::GameObject* canvas = nullptr;
    engine::GameObject* root = nullptr;  // "ConsentScreens", parent of the panels
    engine::GameObject* background = nullptr;
    engine::GameObject* openningPanel = nullptr;
    engine::GameObject* consentPanel = nullptr;
    engine::GameObject* settingsPanel = nullptr;
};

ConsentScreens buildConsentScreens(PrivacyConsent& consent);

}  // namespace game
