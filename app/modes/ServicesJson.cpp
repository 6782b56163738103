// --services-json: prints what the local game service holds (every leaderboard with its rows, every
// achievement with its steps) as one JSON line; the stored data is only read.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/services/GameServices.h"
#include "engine/services/LocalGameServices.h"
#include "game/data/GooglePlayManager.h"

namespace {

// Gets a game service client, requires it to be the local implementation, and copies its boards
// and achievements into a JSON tree that is printed at the end. The exit code is 0 after printing
// and 2 for another kind of client.
int runServicesJson(const app::CommandLine&) {
    // A factory that has been set wins; the second pair of parentheses calls it.
    auto client = game::GooglePlayManager::clientFactory() ? game::GooglePlayManager::clientFactory()()
                                                           : game::GooglePlayManager::makeLocalClient();
    // local only borrows from client, so it must not be used after client.reset().
    auto* local = dynamic_cast<engine::services::LocalGameServices*>(client.get());
    if (!local) {
        std::fprintf(stderr, "gaterush: the game service is not the local one\n");
        return 2;
    }
    nlohmann::ordered_json j;
    // Starting as an object makes an empty set print as {} instead of null; the rows start as an
    // array for the same reason.
    nlohmann::ordered_json boards = nlohmann::ordered_json::object();
    for (auto& b : local->config().boards) {
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (auto& r : local->boardRows(b.id)) rows.push_back({{"rank", r.rank}, {"player", r.player}, {"value", r.value}});
        // Boards are keyed by id, so a repeated id would keep only the later rows.
        boards[b.id] = rows;
    }
    j["leaderboards"] = boards;
    nlohmann::ordered_json achievements = nlohmann::ordered_json::object();
    for (auto& a : local->achievements())
        achievements[a.id] = {{"unlocked", a.unlocked}, {"steps", a.steps}, {"totalSteps", a.totalSteps}};
    j["achievements"] = achievements;
    std::printf("%s\n", j.dump().c_str());
    client.reset();
    engine::Engine::reset();
    return 0;
}

app::ModeRegistration reg{{"--services-json",
                           "--services-json            print the local game service's boards and achievements",
                           &runServicesJson}};

}  // namespace
