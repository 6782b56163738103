#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/GameServices.h"

struct sqlite3;

namespace engine::services {

struct LocalBoard {
    std::string id;
    std::string title;
    bool lowerIsBetter = false;  // best-time boards
    bool isTime = false;         // values are milliseconds, shown as a time
};
struct LocalAchievement {
    std::string id;
    std::string title;
    int totalSteps = 0;  // 0: unlocked in one go; otherwise incremental
};
struct LocalServicesConfig {
    std::string databasePath;  // a SQLite file of its own beside the player's profile
    std::string playerName = "You";
    std::vector<LocalBoard> boards;
    std::vector<LocalAchievement> achievements;
    // Test aids standing in for the platform's failures: the sign-in answer is "failed".
    bool failSignIn = false;
};

struct AchievementState {
    std::string id;
    std::string title;
    int steps = 0;
    int totalSteps = 0;
    bool unlocked = false;
};

// The game-services client kept on this device: it behaves like the platform service (sign-in
// with a success flag, best-score boards, unlocks and increments, player-centred loads, its own
// screens) and stores everything in one SQLite file. Reports write at once; answers arrive on a
// later frame, as the platform's do. Reports made while signed out fail, as the platform's do.
class LocalGameServices : public GameServicesClient {
  public:
    explicit LocalGameServices(LocalServicesConfig config);
    ~LocalGameServices() override;

    void authenticate(std::function<void(bool)> done) override;
    void signOut() override;
    bool authenticated() const override { return signedIn_; }
    std::string playerName() const override { return signedIn_ ? config_.playerName : std::string(); }
    // Initials on a coloured disc, made once from the player's name.
    std::shared_ptr<const Image> profilePicture() const override;

    void reportScore(const std::string& boardId, std::int64_t value,
                     std::function<void(bool)> done = {}) override;
    void reportProgress(const std::string& achievementId, double percent,
                        std::function<void(bool)> done = {}) override;
    void incrementAchievement(const std::string& achievementId, int steps,
                              std::function<void(bool)> done = {}) override;
    void loadScores(const ScoreQuery& query, std::function<void(const ScoreAnswer&)> done) override;

    void showLeaderboardUI(const std::string& boardId = {}) override;
    void showAchievementsUI() override;

    // What is stored, for the screens, tools and tests (empty when the file cannot be opened).
    std::vector<ScoreEntry> boardRows(const std::string& boardId);
    std::vector<AchievementState> achievements();
    const LocalServicesConfig& config() const { return config_; }

    // Delivers the answers due; the frame hook calls it, so do tests that step no frames.
    void deliver();
    // Set when an answer is queued; how many are waiting.
    std::size_t pendingAnswers() const { return queue_.size(); }

  private:
    bool open();
    const LocalBoard* board(const std::string& id) const;
    const LocalAchievement* achievementDef(const std::string& id) const;
    bool addSteps(const LocalAchievement& a, int steps, bool unlockAll);
    void later(std::function<void()> answer);

    LocalServicesConfig config_;
    sqlite3* db_ = nullptr;
    bool signedIn_ = false;
    std::deque<std::function<void()>> queue_;
    Engine::HookId hook_ = 0;
    mutable std::shared_ptr<const Image> picture_;
};

}  // namespace engine::services
