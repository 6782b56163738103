#include "game/services/Services.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/services/Advertising.h"
#include "engine/services/SimulatedAdProvider.h"
#include "game/services/MyVideoAds.h"
#include "game/services/PrivacyConsent.h"
#include "game/services/ui/ConsentScreens.h"

namespace game {

void startServices(const ServicesConfig& config) {
    if (PrivacyConsent::instance) return;
    PrivacyConsent::lookupURL = config.lookupURL;
    PrivacyConsent::POSTAddUserURL = config.addConsentURL;
    PrivacyConsent::apiKey = config.apiKey;
    PrivacyConsent::privacyPolicyURL = config.privacyPolicyURL;
    if (config.adProvider == "simulated" && !engine::services::Advertising::provider()) {
        auto p = std::make_unique<engine::services::SimulatedAdProvider>();
        p->showSeconds = config.adSeconds;
        engine::services::Advertising::setProvider(std::move(p));
    }
    engine::BuildScope scope;
    auto* go = engine::GameObject::create("PrivacyConsent");
    engine::dontDestroyOnLoad(go);
    auto* consent = go->addComponent<PrivacyConsent>();
    auto screens = buildConsentScreens(*consent);
    engine::dontDestroyOnLoad(screens.canvas);
    auto* adsObject = engine::GameObject::create("VideoAds");
    engine::dontDestroyOnLoad(adsObject);
    auto* ads = adsObject->addComponent<MyVideoAds>();
    ads->gameId = config.adGameId;
    ads->testMode = config.adTestMode;
}

}  // namespace game
