/*
 * Keeps the active game-services client and rewarded-ad provider in one shared holder, which both
 * classes' accessors reach through holders(). The getters lend raw pointers that stay valid until
 * the next setActive() or engine reset.
 */
#include "engine/services/GameServices.h"

#include "engine/core/Engine.h"
#include "engine/services/RewardedAds.h"

namespace engine::services {

namespace {
struct Holders {
    std::unique_ptr<GameServicesClient> client;
    std::unique_ptr<RewardedAdProvider> ads;
};
// The first access registers the reset function, and the flag keeps later accesses from adding it
// again. A reset empties both pointers but leaves the holder itself usable.
Holders& holders() {
    static Holders h;
    static bool registered = false;
    if (!registered) {
        registered = true;
        Engine::addResetFunction([] {
            holders().client.reset();
            holders().ads.reset();
        });
    }
    return h;
}
}  // namespace

GameServicesClient* GameServices::active() {
    return holders().client.get();
}
void GameServices::setActive(std::unique_ptr<GameServicesClient> client) {
    holders().client = std::move(client);
}
RewardedAdProvider* RewardedAds::active() {
    return holders().ads.get();
}
void RewardedAds::setActive(std::unique_ptr<RewardedAdProvider> provider) {
    holders().ads = std::move(provider);
}

}  // namespace engine::services
