/*
 * Runs complete races against AI cars and checks how they end, then checks the table that judges a
 * batch of results. The first test sends each combination of track, game type and difficulty
 * through runBatchRace. The second gives batchTable results made by hand, so its shares are known
 * in advance and no race is run.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "game/ai/RaceBatch.h"
#include "game/content/TrackData.h"

namespace {

// Every shipped track, both game types raced against AI cars, every difficulty: the race ends
// with all five cars, none stuck for long, no checkpoint missed.
TEST(RaceWithOpponents, EveryShippedTrackFinishesWithFiveCars) {
    engine::Application::setHeadless(true);  // no sound card wanted
    for (const auto& track : game::content::TrackData::shippedTracks())
        for (auto type : {game::GameTypes::AIRace, game::GameTypes::SpeedTrap})
            for (auto d : {game::Difficulty::Normal, game::Difficulty::Hard, game::Difficulty::Challenging}) {
                auto r = game::runBatchRace({track, type, d, 10, 3});
                // Set after the run, so that a failing expectation prints the whole result of its
                // race.
                SCOPED_TRACE(r.toJson());
                EXPECT_TRUE(r.outcome == "finished" || r.outcome == "failed");
                EXPECT_EQ(r.cars, 5);
                EXPECT_LE(r.longestStuck, 5.0f);
                EXPECT_EQ(r.checkpointsSkipped, 0);
                if (type == game::GameTypes::AIRace)
                    EXPECT_EQ(r.outcome, "finished") << "no countdown in a race";
                EXPECT_GE(r.rank, 1);
                EXPECT_LE(r.rank, 5);
            }
    // The setting is shared by the whole process, so it is put back for later tests. The
    // expectations above do not return early, so a failed one still leads here.
    engine::Application::setHeadless(false);
}

TEST(RaceBatchTable, SharesAgainstTheBands) {
    std::vector<game::BatchRaceResult> results;
    auto add = [&](game::Difficulty d, int level, int stars) {
        game::BatchRaceResult r;
        r.race = {"RacePark_1", game::GameTypes::AIRace, d, level, 1};
        r.stars = stars;
        results.push_back(r);
    };
    // Normal: 9 of 10 with a star; Hard: 3 of 10 (below 40 %)
    for (int i = 0; i < 10; ++i) add(game::Difficulty::Normal, 1, i < 9 ? 1 : 0);
    // A race counts once however many stars it has: three races with 2 stars each make 3 of 10,
    // not 6. That is 30 %, below the band's 40.
    for (int i = 0; i < 10; ++i) add(game::Difficulty::Hard, 10, i < 3 ? 2 : 0);
    // Starts as true, so the false checked below can only have been written by batchTable. One
    // band outside its limits is enough.
    bool pass = true;
    std::string table = game::batchTable(results, pass);
    EXPECT_FALSE(pass);
    EXPECT_NE(table.find("band Normal        80-100 %: 9 of 10 races with a star = 90 %  PASS"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("band Hard          40-80  %: 3 of 10 races with a star = 30 %  FAIL"),
              std::string::npos)
        << table;
    EXPECT_EQ(game::batchRaces(2, {"A", "B"}, {game::GameTypes::SpeedTrap}).size(), 2u * 3 * 3);
}

}  // namespace
