/*
 * Checks the AI tuning tables from two sides: those loaded for the tracks in the design data, and
 * the parser's refusal of bad text. The first test walks worlds, tracks and game type entries and
 * looks up the tables by scene name and game type. The second starts from one text that parses,
 * spoils one part of it per case and reads the error message that comes back. Both are plain tests
 * without a scene.
 */
#include <gtest/gtest.h>

#include "game/ai/AIPerformanceTables.h"
#include "game/core/DesignData.h"
#include "game/core/GameConstants.h"
#include "game/data/WorldContainer.h"

using game::AITrackTables;
using game::GameTypes;

namespace {

TEST(AITables, EveryEntryOfEveryShippedTrackHasItsTables) {
    auto worlds = game::WorldContainer::LoadDesign(GATERUSH_CONTENT_DIR);
    // Counted so that the loops cannot pass by doing nothing: with no world, track or entry, no
    // expectation inside them would run.
    int entries = 0;
    for (const auto& world : worlds)
        for (const auto& track : world.trackContainer) {
            auto tables = AITrackTables::load(track.sceneNameToLoad);
            EXPECT_LE(tables.aiCars.size(), 4u);
            for (const auto& entry : track.gameTypeContainer) {
                SCOPED_TRACE(track.sceneNameToLoad + " " + std::string(game::enumName(entry.gameType)));
                // The lookup throws ContentError for a game type the tables do not cover, so an
                // entry without tables fails the test here, before any size is compared.
                const auto& t = tables.forGameType(entry.gameType);
                // every level the creator can ask for, Normal for Normal, Hard for the others
                EXPECT_GE(t.normal.size(), static_cast<std::size_t>(game::GameConstants::maxLevel));
                EXPECT_GE(t.hard.size(), static_cast<std::size_t>(game::GameConstants::maxLevel));
                ++entries;
            }
        }
    EXPECT_GT(entries, 0);
}

// Numbers the levels from 1 to count without gaps and gives each the same perf text. A count of 0
// gives an empty array.
std::string levelsJson(int count, const std::string& perf) {
    std::string out = "[";
    for (int k = 1; k <= count; ++k)
        out += (k > 1 ? "," : "") + std::string("{\"level\":") + std::to_string(k) +
               ",\"AICarPerformances\":" + perf + "}";
    return out + "]";
}

TEST(AITables, BadDataNamesTheFileAndTheField) {
    // Engine and Control alone must be accepted, so leaving out the other types is not by itself
    // what a bad case trips over.
    const std::string good =
        "[{\"performanceType\":\"Engine\",\"value\":180},{\"performanceType\":\"Control\",\"value\":1}]";
    // The text covers AIRace only, which is what makes the SpeedTrap lookup at the end of the test
    // a missing game type.
    auto file = [&](const std::string& cars, const std::string& normal, const std::string& hard) {
        return "{\"name\":\"T\",\"aiCars\":" + cars +
               ",\"gameTypes\":{\"AIRace\":{\"aiCarPerformances_NORMAL\":" + normal +
               ",\"aiCarPerformances_HARD\":" + hard + "}}}";
    };
    const std::string twenty = levelsJson(20, good);
    EXPECT_NO_THROW(AITrackTables::parse(file("[\"Hatch\"]", twenty, twenty), "T"));
    // Each case needs a piece of text in the message that points at its own fault. The third holds
    // both needed values but with Control before Engine, so only the order is wrong.
    struct Case {
        std::string text, expected;
    } cases[] = {
        {file("[\"Hatch\"]", levelsJson(19, good), twenty), "aiCarPerformances_NORMAL"},
        {file("[\"Hatch\"]", twenty, levelsJson(20, "[{\"performanceType\":\"Engine\",\"value\":180}]")),
         "has no Control value"},
        {file("[\"Hatch\"]", twenty,
              levelsJson(20,
                         "[{\"performanceType\":\"Control\",\"value\":1},{\"performanceType\":\"Engine\","
                         "\"value\":180}]")),
         "types in its order"},
        {file("[\"Hatch\"]", twenty, levelsJson(20, "[{\"performanceType\":\"Turbo\",\"value\":1}]")),
         "performanceType"},
        {file("[\"Hatch\"]", twenty, levelsJson(20, "[{\"performanceType\":\"Control\",\"value\":0}]")),
         "value"},
        {file("[\"Lorry\"]", twenty, twenty), "'Lorry'"},
        {file("[\"Hatch\",\"Hatch\",\"Hatch\",\"Hatch\",\"Hatch\"]", twenty, twenty), "4 slots"},
    };
    for (auto& c : cases) {
        try {
            AITrackTables::parse(c.text, "T");
            // Reached only when the parse returns normally. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "accepted: " << c.expected;
        } catch (const game::ContentError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("content/ai/T.json"), std::string::npos) << m;
            EXPECT_NE(m.find(c.expected), std::string::npos) << m;
        }
    }
    // a game type the file does not cover is an error when it is raced
    auto t = AITrackTables::parse(file("[\"Hatch\"]", twenty, twenty), "T");
    EXPECT_THROW(t.forGameType(GameTypes::SpeedTrap), game::ContentError);
    for (const char* name : {"../worlds", "a/b", ""})
        EXPECT_THROW(AITrackTables::load(name), game::ContentError);
}

}  // namespace
