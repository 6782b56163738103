/*
 * Brings the game up and connects it to the game services. On start the component loads the
 * profile, recomputes the star totals, loads the configured scene and then signs in once per run.
 * The service's sign-in answer only sets flags; the awaitSignIn() routine picks them up and does
 * the follow-up work: player details, queued achievement steps, the event and the pending ranking.
 * The component pointer and client factory are static state here, while the client itself is held
 * by GameServices and reached through client(). Ranking results travel back through EventManager,
 * not as return values.
 */
#include "game/data/GooglePlayManager.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/services/GameServices.h"
#include "engine/services/LocalGameServices.h"
#include "game/core/EventManager.h"
#include "game/core/Strings.h"
#include "game/data/GameIds.h"
#include "game/data/GameProgress.h"
#include "game/data/SaveManager.h"
#include "game/data/WorldContainer.h"

namespace game {

using engine::Log;
using engine::services::GameServices;
using engine::services::GameServicesClient;

namespace {
// The instance pointer does not own the component: awake() sets it, and onDestroy() or
// ResetStatics() clears it. An empty factory makes Authenticate() fall back to makeLocalClient().
struct Statics {
    GooglePlayManager* instance = nullptr;
    std::function<std::unique_ptr<GameServicesClient>()> factory;
};
// The reset function is registered on first use. The flag is set before the call and survives a
// reset, so ResetStatics(), which comes through here itself, does not register it again.
Statics& st() {
    static Statics s;
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::Engine::addResetFunction(&GooglePlayManager::ResetStatics);
    }
    return s;
}

}  // namespace

// The total-score board, one best-time board per track, and every achievement the game reports.
std::unique_ptr<GameServicesClient> GooglePlayManager::makeLocalClient() {
    const GameIds& ids = GameIds::get();
    engine::services::LocalServicesConfig c;
    c.databasePath = engine::Application::persistentDataPath() + "/" + ids.databaseFile;
    c.playerName = ids.localPlayerName;
    if (!ids.leaderboards.TotalScore.empty())
        c.boards.push_back({ids.leaderboards.TotalScore, "Total Score", false, false});
    // track boards in the worlds' order, then any the settings add
    const auto& dict = ids.leaderboards.LeaderboardDict;
    // Relies on the enumerators running from 0 without gaps and on Canal_2 being the last. A track
    // added after it would not be listed here and would only be picked up from the settings,
    // behind the others.
    std::vector<std::string> names;
    for (int i = 0; i <= static_cast<int>(LeaderboardNamesEnum::Canal_2); ++i)
        names.emplace_back(leaderboardName(static_cast<LeaderboardNamesEnum>(i)));
    // The search keeps a name from being listed twice, which would create two boards with the same
    // id.
    for (auto& [name, id] : dict)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    // A track without an id, or with an empty one, gets no board.
    for (auto& name : names)
        if (auto it = dict.find(name); it != dict.end() && !it->second.empty())
            c.boards.push_back({it->second, name, true, true});
    // An achievement without a configured title shows its id instead.
    auto title = [&](const std::string& id) {
        auto it = ids.achievements.titles.find(id);
        return it != ids.achievements.titles.end() ? it->second : id;
    };
    const auto& a = ids.achievements;
    for (const std::string* id : {&a.Wellcome, &a.ReachLevel5, &a.ReachLevel10, &a.ReachLevel20,
                                  &a.AllTheStars, &a.AllTheCars, &a.MaxingOut, &a.LEGENDARY})
        if (!id->empty()) c.achievements.push_back({*id, title(*id), 0});
    // The step counts run parallel to the ids, and a missing count becomes 1: with four ids and
    // three values, the fourth achievement completes after one step.
    for (std::size_t i = 0; i < a.RaceComplete.size(); ++i)
        if (!a.RaceComplete[i].empty())
            c.achievements.push_back({a.RaceComplete[i], title(a.RaceComplete[i]),
                                      i < a.RaceCompleteValues.size() ? a.RaceCompleteValues[i] : 1});
    // Only the exact value "1" makes local sign-ins fail. An unset variable gives null, so the
    // pointer is tested before a string is built from it.
    const char* fail = std::getenv("GATERUSH_SERVICES_FAIL_SIGNIN");
    c.failSignIn = fail && std::string(fail) == "1";
    return std::make_unique<engine::services::LocalGameServices>(std::move(c));
}

GooglePlayManager* GooglePlayManager::Instance() {
    return st().instance;
}

// Also arms the automatic sign-in again, so the next start() behaves like the first of a run.
void GooglePlayManager::ResetStatics() {
    st().instance = nullptr;
    st().factory = nullptr;
    sAutoAuthenticate = true;
}

// Returned by reference so a platform can assign its own factory. That has to happen before the
// first Authenticate(), since the factory is only asked while no client is active.
std::function<std::unique_ptr<GameServicesClient>()>& GooglePlayManager::clientFactory() {
    return st().factory;
}

GameServicesClient* GooglePlayManager::client() {
    return GameServices::active();
}

void GooglePlayManager::awake() {
    if (st().instance && st().instance != this) {
        // Makes start() return early if it still runs on the copy, so the profile is not loaded a
        // second time.
        duplicate_ = true;
        engine::destroy(&gameObject());
        return;
    }
    st().instance = this;
    engine::dontDestroyOnLoad(&gameObject());
    gameProgress = getComponent<GameProgress>();
}

// A duplicate being destroyed must not clear the pointer to the component that stays.
void GooglePlayManager::onDestroy() {
    if (st().instance == this) st().instance = nullptr;
}

void GooglePlayManager::start() {
    if (duplicate_) return;
    Log::info(std::string(Strings::loadingDriverData));
    if (gameProgress) {
        gameProgress->LoadFromDisk();
        // The world records are read out of the profile, so the load has to come first.
        gameProgress->CalculateStarInfo(SaveManager::GetWorldJsonData());
    } else {
        Log::error("GooglePlayManager: no GameProgress on \"" + gameObject().name + "\"");
    }
    // An empty or unknown scene name leaves the current scene in place.
    if (!sceneToLoad.empty() && engine::SceneManager::hasScene(sceneToLoad)) {
        Log::info(std::string(Strings::loadingDriverData));
        engine::SceneManager::loadScene(sceneToLoad);
    }
    if (sAutoAuthenticate) {
        Authenticate();
        sAutoAuthenticate = false;
    }
}

bool GooglePlayManager::Authenticated() const {
    auto* c = client();
    return c && c->authenticated();
}

// The running attempt is tested first because lastSignInFailed_ still holds the result of the
// previous attempt until the new answer arrives.
GooglePlayManager::SignInState GooglePlayManager::State() const {
    if (mAuthenticating) return SignInState::SigningIn;
    if (Authenticated()) return SignInState::SignedIn;
    return lastSignInFailed_ ? SignInState::Failed : SignInState::SignedOut;
}

void GooglePlayManager::Authenticate() {
    if (Authenticated() || mAuthenticating) {
        Log::warning("Ignoring repeated call to Authenticate().");
        return;
    }
    Log::info("1");
    // The client is created on the first sign-in and reused afterwards. A factory may return null,
    // which is handled below as a failed sign-in.
    if (!client()) {
        auto& factory = clientFactory();
        GameServices::setActive(factory ? factory() : makeLocalClient());
    }
    Log::info("2");
    // Both flags are set before the client is called; an answer given inside authenticate() would
    // otherwise be overwritten and the routine would wait forever.
    mAuthenticating = true;
    answered_ = false;
    Log::info("3");
    auto* c = client();
    if (!c) {
        mAuthenticating = false;
        lastSignInFailed_ = true;
        Log::warning("Failed to sign in with Google Play Games.");
        return;
    }
    // The answer may come after this component is gone, so the weak reference is checked before
    // any member is touched.
    c->authenticate([this, alive = engine::WeakRef<GooglePlayManager>(this)](bool ok) {
        if (!alive.get()) return;
        lastSignInFailed_ = !ok;
        answered_ = true;
    });
    startRoutine(awaitSignIn());
}

engine::Routine GooglePlayManager::awaitSignIn() {
    co_await engine::until([this] { return answered_; });
    Log::info("8");
    // Cleared before the follow-up steps, so State() already reports the result to the listeners
    // of the login event.
    mAuthenticating = false;
    if (!lastSignInFailed_) {
        Log::info("Login successful!");
        takePlayerDetails();
        FlushAchievements();
        EventManager::GooglePlayLoggedIn();
    } else {
        Log::warning("Failed to sign in with Google Play Games.");
    }
    // Repeats the last ranking request whatever the outcome, so a board that was asked for while
    // signed out gets its answer after the login.
    if (!activeLeaderboardID.empty()) GetLeaderboardRanking(activeLeaderboardID);
}

// The player's name and avatar as the service gives them after a sign-in; the picture goes to
// the texture store under kProfilePictureTexture.
void GooglePlayManager::takePlayerDetails() {
    auto* c = client();
    if (!c) return;
    mUserName = c->playerName();
    // Emptied first, so a player without a picture does not keep the previous player's.
    profilePicture.clear();
    if (auto picture = c->profilePicture()) {
        engine::TextureStore::put(kProfilePictureTexture, std::make_shared<engine::Image>(*picture));
        profilePicture = kProfilePictureTexture;
    }
}

// Works as a toggle, and does nothing while an attempt is still running.
void GooglePlayManager::OnSignIn() {
    if (mAuthenticating) return;
    if (Authenticated())
        SignOut();
    else
        Authenticate();
}

void GooglePlayManager::SignOut() {
    if (auto* c = client()) c->signOut();
    // Otherwise State() would report an earlier failure instead of SignedOut.
    lastSignInFailed_ = false;
    EventManager::GooglePlayLoggedOut();
}

// The rank passed to the event doubles as a status: -3 when not signed in, -2 for an invalid
// answer, 0 when the player has no score on the board, otherwise the real rank.
void GooglePlayManager::GetLeaderboardRanking(const std::string& lbId) {
    activeLeaderboardID = lbId;
    if (!Authenticated()) {
        EventManager::LeaderboardRanking(lbId, -3, 0);
        return;
    }
    engine::services::ScoreQuery q;
    q.boardId = lbId;
    q.playerCentered = true;
    q.rows = 1;
    // Captures the board id by value and not this, so the answer can arrive after the component is
    // destroyed.
    client()->loadScores(q, [lbId](const engine::services::ScoreAnswer& a) {
        if (!a.valid) {
            EventManager::LeaderboardRanking(lbId, -2, 0);
            return;
        }
        if (!a.player) {  // signed in, no score on this board yet
            EventManager::LeaderboardRanking(lbId, 0, 0);
            return;
        }
        EventManager::LeaderboardRanking(lbId, static_cast<int>(a.player->rank),
                                         static_cast<float>(a.player->value));
    });
}

void GooglePlayManager::ShowLeaderboardUI() {
    if (Authenticated()) client()->showLeaderboardUI({});
}
void GooglePlayManager::ShowLeaderboardUI(const std::string& lbId) {
    if (Authenticated()) client()->showLeaderboardUI(lbId);
}
void GooglePlayManager::ShowAchievementsUI() {
    if (Authenticated()) client()->showAchievementsUI();
}

// The id is remembered only once it has been reported; a call made while signed out leaves no
// mark, so a later call still goes through.
void GooglePlayManager::UnlockAchievement(const std::string& achId) {
    if (!Authenticated() || mUnlockedAchievements.count(achId)) return;
    client()->reportProgress(achId, 100.0, {});
    mUnlockedAchievements[achId] = true;
}

void GooglePlayManager::PostIncrementAchievements(const std::string& ach, int step) {
    if (Authenticated()) client()->incrementAchievement(ach, step, {});
}

// Steps are summed per id until the next flush: 2 and then 3 go out as one increment of 5.
void GooglePlayManager::IncrementAchievement(const std::string& achId, int steps) {
    mPendingIncrements[achId] += steps;
}

// While signed out the queue is left untouched, and the flush after a successful sign-in sends it.
void GooglePlayManager::FlushAchievements() {
    if (!Authenticated()) return;
    for (auto& [id, steps] : mPendingIncrements) client()->incrementAchievement(id, steps, {});
    mPendingIncrements.clear();
}

void GooglePlayManager::AutoSave() {
    if (gameProgress && gameProgress->Data().Dirty()) gameProgress->SaveToDisk();
}

void GooglePlayManager::PostScore(const std::string& boardId, std::int64_t value) {
    if (auto* c = client()) c->reportScore(boardId, value, {});
}

}  // namespace game
