#pragma once
// The privacy consent flow of the first start: a country lookup decides whether the player is in
// the regulation area; there the terms-of-use and consent panels ask, and the answer is stored and
// sent to the consent-record service. One instance serves the whole run; nothing here blocks play.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/Enums.h"

namespace engine::net {
class HttpJob;
}

namespace game {

// The record sent to the consent-record service.
struct Consent {
    std::string subjectId;
    bool subjectVerified = false;
    bool isApproved = false;
    // {"subject":{...},"legalNotice":[...],"preferences":{...}} on one line, in that order.
    std::string toJson() const;
};

class PrivacyConsent : public engine::Component {
  public:
    static PrivacyConsent* instance;
    static const std::vector<std::string> GDPRCountryCodes;
    // Settings (privacyConsent.* in content/settings.json or the user's config); the key is never logged.
    static std::string lookupURL;
    static std::string POSTAddUserURL;
    static std::string apiKey;
    static std::string privacyPolicyURL;
    static constexpr float timeoutLimit = 5.0f;

    EUState isUserInEU = EUState::Unknown;
    ConsentState isUserApprovedConsent = ConsentState::Unknown;
    Consent consentData;
    bool isWWWJobDone = false;
    bool isGDPRCheckEnded = false;

    engine::GameObject* background = nullptr;
    engine::GameObject* openningPanel = nullptr;  // its parent is the root of the consent screens
    engine::GameObject* consentPanel = nullptr;
    engine::GameObject* settingsPanel = nullptr;

    void awake() override;
    void onDestroy() override;

    bool IsUserInEU() const { return isUserInEU == EUState::EU; }
    bool IsUserApprovedConsent() const { return isUserApprovedConsent == ConsentState::Approved; }
    bool IsUserTargetable() const { return !(IsUserInEU() && !IsUserApprovedConsent()); }

    void GetData();
    void PostData(bool isApproved);
    void SetConsentApproved(bool isConsentApproved);
    void TermsOfUseAgreed();
    void ShowTermsOfUse_PopUp();
    void ShowSettignsPrivacy_PopUp();
    void CloseFromSettings() { CloseAll(); }
    void SetUserEUState(EUState state);
    void SetUserConsentState(ConsentState state);
    void ShowConsent_PopUp();
    void ShowOpenning_PopUp();
    void HideAllPanels();
    void CloseAll();
    void Continue();
    void OnError();
    bool CheckIfInEU(const std::string& code);
    Consent CreatePostData(bool isApproved);
    int GetTermsOfUseState() const;
    void StartTimeOutCounter();
    void EndTimeOutCounter();

    // Reads privacyConsent.* from the settings into the statics above.
    static void loadSettings();
    static void ResetStatics();

  private:
    void startDecision();
    engine::Routine WaitForRequest(std::shared_ptr<engine::net::HttpJob> job);
    engine::Routine WaitForRequestToPost(std::shared_ptr<engine::net::HttpJob> job);
    engine::Routine CountTimeout();
    void handleLookup(const std::string& error, const std::string& answer);
    void setVisible(engine::GameObject* object, bool visible);
    engine::RoutineId timeout_;
    bool timeoutFailed_ = false;
};

// The device's identifier as the consent record names it: made once per install, kept in the
// plain store (it is not the machine's own id, which stays private).
std::string deviceUniqueIdentifier();

}  // namespace game
