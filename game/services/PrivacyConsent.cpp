/*
 * Decides at start-up whether the player must be asked for consent, and sets isGDPRCheckEnded once
 * the question is settled. The saved EU state picks the path: known players go on, are asked, or
 * have their saved answer sent again, while unknown ones trigger a country lookup over HTTP. The
 * lookup's result leads either straight on or to the opening panel, then to the consent panel,
 * whose answer is saved and posted. Requests run as routines that wait for the job and then call
 * back into the same object. Progress is kept through SaveManager, so an unfinished step is taken
 * up at the next start.
 */
#include "game/services/PrivacyConsent.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Http.h"
#include "engine/prefs/Prefs.h"
#include "game/core/TDebug.h"
#include "game/data/SaveManager.h"

namespace game {

PrivacyConsent* PrivacyConsent::instance = nullptr;
// Matched exactly, so a code must arrive in capitals.
const std::vector<std::string> PrivacyConsent::GDPRCountryCodes = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE",
    "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"};
std::string PrivacyConsent::lookupURL;
std::string PrivacyConsent::POSTAddUserURL;
std::string PrivacyConsent::apiKey;
std::string PrivacyConsent::privacyPolicyURL;

std::string Consent::toJson() const {
    nlohmann::ordered_json j;
    j["subject"] = {{"id", subjectId}, {"verified", subjectVerified}};
    // Yields an array of two objects, [{"id":"privacy_policy"},{"id":"consent"}].
    j["legalNotice"] = nlohmann::ordered_json::array({{{"id", "privacy_policy"}}, {{"id", "consent"}}});
    j["preferences"] = {{"isApproved", isApproved}};
    return j.dump();
}

// Makes an identifier once and reuses it, so repeated posts name the same subject. A stored value
// that is not 32 characters long is replaced.
std::string deviceUniqueIdentifier() {
    auto& store = engine::Prefs::plain();
    auto id = store.getString("DeviceUniqueIdentifier");
    if (id.size() == 32) return id;
    std::random_device rd;
    static const char hex[] = "0123456789abcdef";
    id.clear();
    // The low four bits pick one of 16 digits, so 32 digits carry 128 bits.
    for (int i = 0; i < 32; ++i) id += hex[rd() & 15];
    store.setString("DeviceUniqueIdentifier", id);
    store.flush();
    return id;
}

void PrivacyConsent::awake() {
    // A second component neither takes over nor starts a decision of its own.
    if (instance) return;
    instance = this;
    startDecision();
}

void PrivacyConsent::onDestroy() {
    if (instance == this) instance = nullptr;
}

void PrivacyConsent::startDecision() {
    const auto state = SaveManager::GetUserEUState();
    switch (state) {
        case EUState::NotEU:
            isUserInEU = EUState::NotEU;
            // Outside the listed countries consent counts as given without asking; it is set again
            // from the EU state at each start rather than saved.
            isUserApprovedConsent = ConsentState::Approved;
            Continue();
            break;
        case EUState::EU:
            isUserInEU = EUState::EU;
            // Three cases follow: an answer already recorded by the server needs nothing more; one
            // given but not recorded is posted again; with none given the player is asked.
            isUserApprovedConsent = SaveManager::GetConsentApprovalState();
            if (SaveManager::GetWrittenOnIubendaServer() == 1)
                Continue();
            else if (isUserApprovedConsent == ConsentState::Approved ||
                     isUserApprovedConsent == ConsentState::NotApproved)
                PostData(isUserApprovedConsent == ConsentState::Approved);
            else if (isUserApprovedConsent == ConsentState::Unknown)
                ShowConsent_PopUp();
            break;
        case EUState::Unknown:
            GetData();
            break;
        default:
            break;  // a value this build does not know: leave it
    }
}

void PrivacyConsent::GetData() {
    engine::net::HttpRequest r;
    r.url = lookupURL;
    r.timeoutSeconds = timeoutLimit;
    r.maxResponseBytes = 4096;
    startRoutine(WaitForRequest(engine::net::Http::send(std::move(r))));
}

// The routine takes the job by value, so the job and the response referred to below live until it
// ends. A job that is already done is handled without waiting a frame.
engine::Routine PrivacyConsent::WaitForRequest(std::shared_ptr<engine::net::HttpJob> job) {
    if (!job->done()) co_await engine::until([job] { return job->done(); });
    const auto& res = job->response();
    handleLookup(res.ok ? std::string() : res.error, res.body);
}

void PrivacyConsent::handleLookup(const std::string& error, const std::string& answer) {
    // the answer is a line of ';'-separated fields, the second the two-letter country code
    std::string code;
    std::string problem = error;
    if (problem.empty()) {
        // For "1;DE;DEU;Germany" the separators are at 1 and 4, so 4 - 1 - 1 = 2 characters are
        // taken, "DE". With no second separator the rest of the text is taken.
        const auto first = answer.find(';');
        const auto second = first == std::string::npos ? std::string::npos : answer.find(';', first + 1);
        if (first != std::string::npos)
            code = answer.substr(first + 1,
                                 second == std::string::npos ? std::string::npos : second - first - 1);
        // Needed when the code is the last field: "1;DE\r\n" first gives "DE\r\n".
        while (!code.empty() && (code.back() == '\n' || code.back() == '\r' || code.back() == ' '))
            code.pop_back();
        // Anything but two capitals counts as a failed lookup. Passed on, it would match no listed
        // country and the player would be saved as outside the EU with consent taken as given.
        const bool letters = code.size() == 2 && std::all_of(code.begin(), code.end(),
                                                             [](char c) { return c >= 'A' && c <= 'Z'; });
        if (!letters) problem = "country lookup: the answer has no country code";
    }
    // No EU state is saved on this path, so it stays Unknown and the next start looks the country
    // up again.
    if (!problem.empty()) {
        engine::Log::warning("Consent: country lookup failed: " + problem);
        OnError();
        EndTimeOutCounter();
        return;
    }
    TDebug::Log("Status " + answer);
    const bool inEU = CheckIfInEU(code);
    if (!inEU) {
        isUserApprovedConsent = ConsentState::Approved;
        Continue();
    } else if (GetTermsOfUseState() != 1) {
        ShowOpenning_PopUp();
    }
    EndTimeOutCounter();
    TDebug::Log(answer);
}

// Both outcomes are saved, so later starts skip the lookup.
bool PrivacyConsent::CheckIfInEU(const std::string& code) {
    if (std::find(GDPRCountryCodes.begin(), GDPRCountryCodes.end(), code) != GDPRCountryCodes.end()) {
        SetUserEUState(EUState::EU);
        TDebug::Log("GDPR Ulkesi");
        return true;
    }
    SetUserEUState(EUState::NotEU);
    return false;
}

void PrivacyConsent::TermsOfUseAgreed() {
    SaveManager::SaveTermOfUseState(1);
    // The second question is only for players in the EU who have not answered yet; for others,
    // agreeing to the terms ends the check.
    if (!IsUserInEU() || isUserApprovedConsent != ConsentState::Unknown)
        Continue();
    else
        ShowConsent_PopUp();
}

void PrivacyConsent::SetConsentApproved(bool isConsentApproved) {
    // Saved before sending, so an answer whose post fails is still there for startDecision to send
    // at the next start.
    SetUserConsentState(isConsentApproved ? ConsentState::Approved : ConsentState::NotApproved);
    PostData(isConsentApproved);
}

Consent PrivacyConsent::CreatePostData(bool isApproved) {
    Consent c;
    c.subjectId = deviceUniqueIdentifier();
    c.subjectVerified = false;
    c.isApproved = isApproved;
    TDebug::Log("Device id " + c.subjectId);
    return c;
}

void PrivacyConsent::PostData(bool isApproved) {
    consentData = CreatePostData(isApproved);
    const std::string body = consentData.toJson();
    TDebug::Log(body);
    engine::net::HttpRequest r;
    r.method = "POST";
    r.url = POSTAddUserURL;
    r.headers = {{"Content-Type", "application/json"}, {"ApiKey", apiKey}};
    r.body = body;
    r.timeoutSeconds = timeoutLimit;
    r.maxResponseBytes = 16 * 1024;
    auto job = engine::net::Http::send(std::move(r));
    // The panels go away as soon as the request is sent, but the check ends only when
    // WaitForRequestToPost calls Continue().
    setVisible(background, false);
    HideAllPanels();
    startRoutine(WaitForRequestToPost(std::move(job)));
}

engine::Routine PrivacyConsent::WaitForRequestToPost(std::shared_ptr<engine::net::HttpJob> job) {
    if (!job->done()) co_await engine::until([job] { return job->done(); });
    const auto& res = job->response();
    std::string error = res.ok ? std::string() : res.error;
    if (error.empty()) {
        // the service answers with a JSON object; anything else did not come from it
        const auto j = nlohmann::json::parse(res.body, nullptr, false);
        if (j.is_discarded() || !j.is_object()) error = "the answer is not a consent record reply";
    }
    if (!error.empty()) {
        engine::Log::warning("WaitForRequestToPost : Error : " + error);
        // Zero makes startDecision post the saved answer again at the next start.
        SaveManager::SaveWrittenOnIubendaServer(0);
    } else {
        TDebug::Log("WaitForRequestToPost : No error : " + res.body);
        SaveManager::SaveWrittenOnIubendaServer(1);
    }
    EndTimeOutCounter();
    // Reached on success and failure alike, so a server that cannot be reached does not hold the
    // player up.
    Continue();
}

void PrivacyConsent::ShowTermsOfUse_PopUp() {
    // Only a web address is handed to the system to open.
    if (engine::net::isWebUrl(privacyPolicyURL)) engine::Application::openURL(privacyPolicyURL);
}

void PrivacyConsent::ShowSettignsPrivacy_PopUp() {
    HideAllPanels();
    // CloseAll() switches the panels' parent off, and a child of an inactive object stays hidden,
    // so the parent is switched on first.
    if (openningPanel && openningPanel->transform().parent())
        openningPanel->transform().parent()->gameObject().setActive(true);
    setVisible(background, true);
    setVisible(settingsPanel, true);
}

void PrivacyConsent::SetUserEUState(EUState state) {
    isUserInEU = state;
    SaveManager::SaveUserEUState(state);
}

void PrivacyConsent::SetUserConsentState(ConsentState state) {
    isUserApprovedConsent = state;
    SaveManager::SaveConsentApprovalState(state);
}

// Panels that were not assigned are skipped.
void PrivacyConsent::setVisible(engine::GameObject* object, bool visible) {
    if (object) object->setActive(visible);
}

void PrivacyConsent::ShowConsent_PopUp() {
    HideAllPanels();
    if (openningPanel && openningPanel->transform().parent())
        openningPanel->transform().parent()->gameObject().setActive(true);
    setVisible(background, true);
    setVisible(consentPanel, true);
}

void PrivacyConsent::ShowOpenning_PopUp() {
    HideAllPanels();
    if (openningPanel && openningPanel->transform().parent())
        openningPanel->transform().parent()->gameObject().setActive(true);
    setVisible(background, true);
    setVisible(openningPanel, true);
}

void PrivacyConsent::HideAllPanels() {
    setVisible(openningPanel, false);
    setVisible(consentPanel, false);
}

void PrivacyConsent::CloseAll() {
    HideAllPanels();
    if (openningPanel && openningPanel->transform().parent())
        openningPanel->transform().parent()->gameObject().setActive(false);
}

// May run more than once, for instance on a timeout and again on the late reply; repeating it
// changes nothing.
void PrivacyConsent::Continue() {
    isGDPRCheckEnded = true;
    CloseAll();
}

// A failed lookup is treated like an EU player who has not agreed yet: the opening panel is shown.
void PrivacyConsent::OnError() {
    ShowOpenning_PopUp();
}

int PrivacyConsent::GetTermsOfUseState() const {
    return SaveManager::GetTermOfUseState();
}

void PrivacyConsent::StartTimeOutCounter() {
    // Cleared before the routine starts, since CountTimeout would otherwise end at its first
    // check. Any earlier counter is stopped so that only one runs.
    isWWWJobDone = false;
    if (timeout_) stopRoutine(timeout_);
    timeout_ = startRoutine(CountTimeout());
}

void PrivacyConsent::EndTimeOutCounter() {
    // Only sets the flag; a running counter notices it at its next frame.
    isWWWJobDone = true;
}

// Adds up frame times until the job is done. Past the limit it lets the player go on once, then
// keeps waiting for the job. With a limit of 5 and frames of 0.5 seconds that happens on the 11th
// frame, at 5.5, because 5.0 is not over the limit.
engine::Routine PrivacyConsent::CountTimeout() {
    TDebug::Log("CountTimeout - START");
    timeoutFailed_ = false;
    float counted = 0;
    while (!isWWWJobDone) {
        counted += engine::Time::deltaTime();
        if (counted > timeoutLimit && !timeoutFailed_) {
            timeoutFailed_ = true;
            Continue();
        }
        co_await engine::nextFrame();
    }
    // The late answer may have opened a panel after the player was let through, so everything is
    // closed again.
    if (timeoutFailed_) Continue();
    TDebug::Log(std::string("CountTimeout - FINISH failedValue = ") + (timeoutFailed_ ? "True" : "False"));
    // Dropping the handle keeps StartTimeOutCounter from stopping a routine that has already
    // ended.
    timeout_ = {};
}

void PrivacyConsent::loadSettings() {}

// The addresses and the key are shared statics, so they must be set again before the next lookup
// or post.
void PrivacyConsent::ResetStatics() {
    instance = nullptr;
    lookupURL.clear();
    POSTAddUserURL.clear();
    apiKey.clear();
    privacyPolicyURL.clear();
}

}  // namespace game
