#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine::services {
class GameServicesClient;
}

namespace game {

class GameProgress;

// Wraps the game-services client (sign-in, leaderboards, achievements) and drives the start of the
// game: loads the profile, computes the star totals, loads the main menu and signs in once per run.
// Lives on "GoogleSaveManager" beside the profile; a second copy removes itself at once.
class GooglePlayManager : public engine::Component {
  public:
    enum class SignInState { SignedOut, SigningIn, SignedIn, Failed };

    static GooglePlayManager* Instance();
    static inline bool sAutoAuthenticate = true;  // the first start of a run signs in by itself

    GameProgress* gameProgress = nullptr;
    bool mAuthenticating = false;
    std::map<std::string, bool> mUnlockedAchievements;
    std::map<std::string, int> mPendingIncrements;
    std::string activeLeaderboardID;
    std::string mUserName;
    std::string profilePicture;  // a texture name; empty while none is known
    static constexpr const char* kProfilePictureTexture = "services/profilePicture";
    // The scene loaded once the profile is in; empty stays in the scene that is loaded (the race
    // modes go straight into a track).
    std::string sceneToLoad = "MainMenu";

    void awake() override;
    void start() override;
    void onDestroy() override;

    void Authenticate();
    void OnSignIn();
    void SignOut();
    bool Authenticated() const;
    bool Authenticating() const { return mAuthenticating; }
    SignInState State() const;

    void GetLeaderboardRanking(const std::string& lbId);
    void ShowLeaderboardUI();
    void ShowLeaderboardUI(const std::string& lbId);
    void ShowAchievementsUI();

    void UnlockAchievement(const std::string& achId);
    void PostIncrementAchievements(const std::string& ach, int step);
    void IncrementAchievement(const std::string& achId, int steps);
    void FlushAchievements();

    void AutoSave();

    // Both report without a sign-in check and ignore the outcome.
    static void PostScore(const std::string& boardId, std::int64_t value);

    // The client of the platform; by default the local one beside the profile.
    static std::function<std::unique_ptr<engine::services::GameServicesClient>()>& clientFactory();
    static engine::services::GameServicesClient* client();
    // The local service beside the profile, configured from the ids.
    static std::unique_ptr<engine::services::GameServicesClient> makeLocalClient();

    static void ResetStatics();

  private:
    engine::Routine awaitSignIn();
    void takePlayerDetails();
    bool duplicate_ = false;
    bool answered_ = false;
    bool lastSignInFailed_ = false;
};

}  // namespace game
