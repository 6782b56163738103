/*
 * Turns the settings into one config struct and builds from it the service objects that outlive
 * scene changes. The consent flow's static settings and the ad provider are put in place first, so
 * they are ready before the components that belong to them are added. The consent object and its
 * screens are made only when a lookup address is set, while the video ad object is made either
 * way. Rewarded offers reach the video ads through a small bridge that looks up the live instance
 * at each call.
 */
#include "game/services/Services.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Advertising.h"
#include "engine/services/RewardedAds.h"
#include "engine/services/SimulatedAdProvider.h"
#include "game/core/Settings.h"
#include "game/services/MyVideoAds.h"
#include "game/services/PrivacyConsent.h"
#include "game/services/ui/ConsentScreens.h"

namespace game {
namespace {

// The results' double-coins offer asks through this for the rewarded video of MyVideoAds.
class RewardedVideoBridge final : public engine::services::RewardedAdProvider {
  public:
    bool isRewardedReady(const std::string&) const override {
        return MyVideoAds::instance && MyVideoAds::instance->isRewardedReadyForGameover();
    }
    void showRewarded(const std::string&,
                      std::function<void(engine::services::RewardedResult)> done) override {
        // With no ad component the caller still gets its answer, NotShown, before this returns, so
        // an offer waiting on the callback isn't left hanging. An empty callback is tolerated on
        // this path.
        if (!MyVideoAds::instance) {
            if (done) done(engine::services::RewardedResult::NotShown);
            return;
        }
        MyVideoAds::instance->ShowRewardedFromGameover(std::move(done));
    }
};

}  // namespace

ServicesConfig servicesConfigFromSettings() {
    ServicesConfig c;
    c.lookupURL = Settings::text("privacyConsent.lookupURL");
    c.addConsentURL = Settings::text("privacyConsent.addConsentURL");
    c.apiKey = Settings::text("privacyConsent.apiKey");
    c.privacyPolicyURL = Settings::text("privacyConsent.privacyPolicyURL");
    c.adProvider = Settings::text("advertising.provider", "none");
    c.adGameId = Settings::text("advertising.gameId");
    // Only a real boolean counts: a number or a text such as "true" leaves test mode off.
    const auto& test = Settings::at("advertising.testMode");
    c.adTestMode = test.is_boolean() && test.get<bool>();
    const auto& seconds = Settings::at("advertising.simulatedSeconds");
    // A value that isn't a number keeps the struct's 3 seconds; numbers are held in range, so 0
    // becomes 0.1 and 300 becomes 60.
    if (seconds.is_number()) c.adSeconds = std::clamp(seconds.get<float>(), 0.1f, 60.0f);
    return c;
}

void startServices(const ServicesConfig& config) {
    // One existing instance is enough to make the whole call do nothing, even if the new config
    // differs. With the consent check off, the ad component alone guards against a repeat.
    if (PrivacyConsent::instance || MyVideoAds::instance) return;
    PrivacyConsent::lookupURL = config.lookupURL;
    PrivacyConsent::POSTAddUserURL = config.addConsentURL;
    PrivacyConsent::apiKey = config.apiKey;
    PrivacyConsent::privacyPolicyURL = config.privacyPolicyURL;
    // A provider installed earlier is kept, whatever the config says.
    if (config.adProvider == "simulated" && !engine::services::Advertising::provider()) {
        auto p = std::make_unique<engine::services::SimulatedAdProvider>();
        p->showSeconds = config.adSeconds;
        engine::services::Advertising::setProvider(std::move(p));
    }
    if (engine::services::Advertising::provider())
        engine::services::RewardedAds::setActive(std::make_unique<RewardedVideoBridge>());
    engine::BuildScope scope;
    // a build with no lookup service set cannot tell where the player is: no panels at every start
    if (config.lookupURL.empty()) {
        engine::Log::info("Privacy consent: no country lookup service is set; the check is off");
    } else {
        // The component comes first because the screens' buttons hold a reference to it; its panel
        // pointers stay null until buildConsentScreens fills them. The canvas is a separate object
        // and needs its own dontDestroyOnLoad.
        auto* go = engine::GameObject::create("PrivacyConsent");
        engine::dontDestroyOnLoad(go);
        auto* consent = go->addComponent<PrivacyConsent>();
        auto screens = buildConsentScreens(*consent);
        engine::dontDestroyOnLoad(screens.canvas);
    }
    auto* adsObject = engine::GameObject::create("VideoAds");
    engine::dontDestroyOnLoad(adsObject);
    auto* ads = adsObject->addComponent<MyVideoAds>();
    // Assigned after addComponent returns, so code that runs during the adding sees the
    // component's defaults instead.
    ads->gameId = config.adGameId;
    ads->testMode = config.adTestMode;
}

}  // namespace game
