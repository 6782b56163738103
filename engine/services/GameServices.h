#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
struct Image;
}

namespace engine::services {

// One row of a leaderboard as the service answers it.
struct ScoreEntry {
    std::int64_t rank = 0;  // 1 = best
    std::int64_t value = 0;
    std::string player;
};

// A leaderboard load: `rows` rows, centred on the player or from the top.
struct ScoreQuery {
    std::string boardId;
    bool playerCentered = true;
    int rows = 1;
    bool publicCollection = true;
    bool allTime = true;
};
struct ScoreAnswer {
    bool valid = false;  // false: unknown board, not signed in or the service failed
    std::vector<ScoreEntry> rows;
    std::optional<ScoreEntry> player;  // the local player's row, when it has one
};

// The platform's game-services client: sign-in, leaderboards, achievements and the service's own
// screens. Every answer arrives later, on the main thread, during a frame; the outcome of a report
// is passed to `done` (which may be empty).
class GameServicesClient {
  public:
    virtual ~GameServicesClient() = default;

    virtual void authenticate(std::function<void(bool success)> done) = 0;
    virtual void signOut() = 0;
    virtual bool authenticated() const = 0;
    // The signed-in player's display name and avatar; empty / null while signed out or when the
    // service has none.
    virtual std::string playerName() const { return {}; }
    virtual std::shared_ptr<const Image> profilePicture() const { return nullptr; }

    virtual void reportScore(const std::string& boardId, std::int64_t value,
                             std::function<void(bool)> done = {}) = 0;
    // 100 % unlocks; an incremental achievement takes the share of its steps.
    virtual void reportProgress(const std::string& achievementId, double percent,
                                std::function<void(bool)> done = {}) = 0;
    virtual void incrementAchievement(const std::string& achievementId, int steps,
                                      std::function<void(bool)> done = {}) = 0;
    virtual void loadScores(const ScoreQuery& query, std::function<void(const ScoreAnswer&)> done) = 0;

    // The service's own screens; an empty id shows every board.
    virtual void showLeaderboardUI(const std::string& boardId = {}) = 0;
    virtual void showAchievementsUI() = 0;
};

// The active client (the platform's provider). None until the game installs one; the engine's
// reset drops it.
class GameServices {
  public:
    static GameServicesClient* active();
    static void setActive(std::unique_ptr<GameServicesClient> client);
};

}  // namespace engine::services
