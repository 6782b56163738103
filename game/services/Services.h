#pragma once
#include <string>

namespace game {

// What the consent flow and the advertising need from the settings.
struct ServicesConfig {
    std::string lookupURL, addConsentURL, apiKey, privacyPolicyURL;
    std::string adProvider = "none";  // "simulated" or "none"
    std::string adGameId;
    bool adTestMode = false;
    float adSeconds = 3.0f;
};

// privacyConsent.* and advertising.* of the settings (content/settings.json, the user's file, the
// environment).
ServicesConfig servicesConfigFromSettings();

// Creates the run's persistent service objects once: the privacy consent (its check starts at
// once and never holds up play) and the advertising component with the configured provider.
void startServices(const ServicesConfig& config);

}  // namespace game
