#pragma once
#include <map>
#include <string>
#include <vector>

namespace game {

// The game-services ids, read from the settings ("gameServices"); none is built in. A missing id
// is empty, and a report with an empty id is dropped by the service.
struct GameIds {
    struct Achievements {
        std::string MaxingOut, LEGENDARY, AllTheStars, AllTheCars, ReachLevel5, ReachLevel10, ReachLevel20,
            Wellcome;
        std::vector<std::string> RaceComplete;
        std::vector<int> RaceCompleteValues;
        std::map<int, std::string> PilotLevels;  // level -> achievement id
        std::string RevealAchievement;
        std::map<std::string, std::string> titles;  // id -> name on the service's screen
    };
    struct Leaderboards {
        std::map<std::string, std::string> LeaderboardDict;  // LeaderboardNamesEnum name -> board id
        std::string TotalScore;
    };
    Achievements achievements;
    Leaderboards leaderboards;
    std::map<std::string, std::string> quests;
    std::string localPlayerName = "You";
    std::string databaseFile = "services.db";

    // The ids as the settings hold them now (loaded once per run; the engine reset forgets them).
    static const GameIds& get();
    static void ResetStatics();
};

}  // namespace game
