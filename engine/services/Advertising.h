#pragma once
// The advertising SDK as the game sees it: initialise with a game identifier, placements that
// load and show, and the notifications that come back. A provider plugs in behind it; with none
// the game simply shows no advertisements.
#include <memory>
#include <string>

namespace engine::services {

enum class ShowCompletionState { Skipped, Completed, Unknown };

class AdsInitializationListener {
  public:
    virtual ~AdsInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(const std::string& message) = 0;
};

class AdsLoadListener {
  public:
    virtual ~AdsLoadListener() = default;
    virtual void OnAdLoaded(const std::string& placement) = 0;
    virtual void OnAdFailedToLoad(const std::string& placement, const std::string& message) = 0;
};

class AdsShowListener {
  public:
    virtual ~AdsShowListener() = default;
    virtual void OnShowStart(const std::string& placement) {}
    virtual void OnShowClick(const std::string& placement) {}
    virtual void OnShowFailure(const std::string& placement, const std::string& message) {}
    virtual void OnShowComplete(const std::string& placement, ShowCompletionState state) = 0;
};

class AdProvider {
  public:
    virtual ~AdProvider() = default;
    virtual bool isSupported() const = 0;
    virtual bool isInitialized() const = 0;
    // Starts loading every placement once initialised; load results go to `loads`.
    virtual void initialize(const std::string& gameId, bool testMode, AdsInitializationListener* init,
                            AdsLoadListener* loads) = 0;
    // `show` may be null (the interstitial's result is not needed).
    virtual void show(const std::string& placement, AdsShowListener* show) = 0;
    // Listeners that are going away are forgotten.
    virtual void forget(const void* listener) = 0;
};

class Advertising {
  public:
    // Null when the game runs without advertisements.
    static AdProvider* provider();
    static void setProvider(std::unique_ptr<AdProvider> provider);
    static void reset();
};

}  // namespace engine::services
