/*
 * Pins the stored text forms of the profile, time spans, level progress and world records, along
 * with the rules by which a profile becomes dirty. Round-trip tests write an object, read it back
 * and compare, so a change in member order, number format or escaping fails here. Refusal tests
 * feed bad text and check what the exception says. The play-time test moves the engine clock with
 * run() and checks the sums built on it.
 */
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "game/data/GameData.h"
#include "game/data/WorldRecords.h"
#include "tests/support/EngineFixture.h"

using namespace game;

namespace {

class GameDataTest : public testsupport::EngineTest {};

TEST_F(GameDataTest, TimeSpansUseTheConstantTextForm) {
    // A tick is 100 nanoseconds, so 90 seconds plus 5,000,000 ticks is written as
    // 00:01:30.5000000. A zero fraction is left out, any other has seven digits, and whole days
    // come first with a dot: one day and five hours give 1.05:00:00.
    struct Case {
        std::int64_t ticks;
        const char* text;
    } cases[] = {
        {0, "00:00:00"},
        {TimeSpan::TicksPerSecond * 61, "00:01:01"},
        {TimeSpan::TicksPerDay + TimeSpan::TicksPerSecond * 3600 * 5, "1.05:00:00"},
        {TimeSpan::TicksPerSecond * 90 + 5'000'000, "00:01:30.5000000"},
        {1, "00:00:00.0000001"},
        {-(TimeSpan::TicksPerDay * 2 + 1234567), "-2.00:00:00.1234567"},
        // the ends of the range, and the text the minimum writes
        {INT64_MAX, "10675199.02:48:05.4775807"},
        {INT64_MIN, "-10675199.02:48:05.4775808"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(TimeSpan{c.ticks}.toString(), c.text);
        auto back = TimeSpan::parse(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(back->ticks, c.ticks) << c.text;
    }
    // shorter forms the reader also takes, and text it refuses
    EXPECT_EQ(TimeSpan::parse("3")->ticks, 3 * TimeSpan::TicksPerDay);
    EXPECT_EQ(TimeSpan::parse("01:02")->ticks, 62 * 60 * TimeSpan::TicksPerSecond);
    EXPECT_EQ(TimeSpan::parse("00:00:01.5")->ticks, 15'000'000);
    // Hours end at 23, minutes and seconds at 59. A fourth colon field, an eighth fraction digit
    // and a value one tick beyond either end of the range are refused as well.
    for (const char* badText :
         {"", "abc", "24:00:00", "00:60:00", "00:00:60", "1:2:3:4", "00:00:00.12345678", "--1",
          "10675199.02:48:05.4775808", "10675199.23:59:59", "-10675199.02:48:05.4775809", "99999999"})
        EXPECT_FALSE(TimeSpan::parse(badText)) << badText;
    // sums and differences stop at the ends instead of wrapping round
    EXPECT_EQ((TimeSpan{INT64_MAX} + TimeSpan{1}).ticks, INT64_MAX);
    EXPECT_EQ((TimeSpan{INT64_MIN} - TimeSpan{1}).ticks, INT64_MIN);
    EXPECT_EQ((TimeSpan{INT64_MIN} + TimeSpan{-1}).ticks, INT64_MIN);
    // The negative of INT64_MIN does not fit in 64 bits, so this difference cannot be worked out
    // as 0 plus the negated value.
    EXPECT_EQ((TimeSpan{0} - TimeSpan{INT64_MIN}).ticks, INT64_MAX);
}

TEST_F(GameDataTest, StoredJsonHasTheMembersInOrderAndNestedTextsEscaped) {
    GameData d;
    d.setXP(1);
    d.setCarJson(std::string(R"({"cars":[]})"));
    d.setVersion(std::string("1.0"));
    // Set on the field directly; the true in the expected Dirty member comes from setXP(1), which
    // moves XP away from 0.
    d.totalPlayingTime = TimeSpan::fromSeconds(3661);
    std::string text = d.toJson();
    EXPECT_EQ(
        text,
        R"({"timeAdjust":0.0,"XP":1,"TotalPlayingTime":"01:01:01","LastTotalPlayingTimeSinceLastSaveLoad":"00:00:00",)"
        R"("TotalTimeSpentInGameSinceLastSaveLoad":"00:00:00","PilotLevel":1,"TotalCoin":0,)"
        R"("CarJson":"{\"cars\":[]}","WorldJson":null,"Version":"1.0","Dirty":true})");
    GameData back = GameData::fromJson(text);
    EXPECT_EQ(back.carJson, d.carJson);
    EXPECT_FALSE(back.worldJson);
    EXPECT_EQ(back.totalPlayingTime, d.totalPlayingTime);
    EXPECT_EQ(back.toJson(), text);
    // Widened to double, 0.1f would print as 0.10000000149011612; the stored text has to keep the
    // short float form.
    d.timeAdjust = 0.1f;
    EXPECT_NE(d.toJson().find(R"({"timeAdjust":0.1,)"), std::string::npos);
    d.timeAdjust = -600.0f;
    EXPECT_EQ(GameData::fromJson(d.toJson()).timeAdjust, -600.0f);
}

TEST_F(GameDataTest, DirtyRulesOfTheSetters) {
    GameData d;
    // The first three calls repeat the starting values 0, 1 and 0, so they leave the object clean.
    d.setXP(0);
    d.setPilotLevel(1);
    d.setTotalCoin(0);
    d.setCarJson(std::string("a"));  // first text: no change
    d.setWorldJson(std::string("w"));
    d.setVersion(std::string("9"));
    d.setCarJson(std::string("a"));
    EXPECT_FALSE(d.Dirty());
    struct Case {
        const char* what;
        void (*change)(GameData&);
    } cases[] = {
        {"XP", [](GameData& g) { g.setXP(5); }},
        {"PilotLevel", [](GameData& g) { g.setPilotLevel(2); }},
        {"TotalCoin", [](GameData& g) { g.setTotalCoin(-1); }},
        {"CarJson", [](GameData& g) { g.setCarJson(std::string("b")); }},
        {"WorldJson", [](GameData& g) { g.setWorldJson(std::nullopt); }},
    };
    for (auto& c : cases) {
        // Each case changes a fresh copy of the clean d, so one setter's mark cannot hide another
        // that sets none. Clearing a text to null counts as a change too.
        GameData g = d;
        c.change(g);
        EXPECT_TRUE(g.Dirty()) << c.what;
    }
}

// Members are applied in the order of the text. XP going from 0 to 50 marks the profile, then the
// trailing "Dirty":false clears the mark. toJson writes Dirty last, which is what lets a clean
// profile stay clean after loading.
TEST_F(GameDataTest, ReadingGoesThroughTheSettersUntilDirtyComesLast) {
    auto a = GameData::fromJson(R"({"XP":50,"Dirty":false})");
    EXPECT_EQ(a.XP(), 50);
    EXPECT_FALSE(a.Dirty());
    // members in another order, unknown ones skipped: a setter after "Dirty" still marks it
    auto b = GameData::fromJson(R"({"Dirty":false,"future":{"x":1},"TotalCoin":7,"PilotLevel":3})");
    EXPECT_TRUE(b.Dirty());
    EXPECT_EQ(b.TotalCoin(), 7);
    EXPECT_EQ(b.PilotLevel(), 3);
    auto c = GameData::fromJson(R"({"CarJson":"x","CarJson":"y","Dirty":false})");
    EXPECT_EQ(c.carJson, "y");
}

TEST_F(GameDataTest, TextThatIsNotAProfileIsRefusedWithTheMemberNamed) {
    // The message is looked for inside what(), so the exception may say more. 3000000000 is above
    // the 32-bit limit of 2147483647, 1e39 is above the largest float, about 3.4e38, and 1e400 is
    // too large even for a double.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "not JSON"},
        {"[1,2]", "not a JSON object"},
        {R"({"XP":"many"})", "\"XP\" is not a whole number"},
        {R"({"TotalCoin":3000000000})", "\"TotalCoin\" is out of range"},
        {R"({"TotalPlayingTime":"yesterday"})", "\"TotalPlayingTime\" is not a time span"},
        {R"({"CarJson":5})", "\"CarJson\" is not text"},
        {R"({"Dirty":1})", "\"Dirty\" is not true or false"},
        {R"({"XP":1)", "not JSON"},
        // numbers the reader cannot hold, or that do not fit the member: refused, never cast
        {R"({"XP":1e400})", "not JSON"},
        {R"({"TotalCoin":-1e400})", "not JSON"},
        {R"({"XP":1e300})", "\"XP\" is out of range"},
        {R"({"XP":3000000000.0})", "\"XP\" is out of range"},
        {R"({"XP":1.5})", "\"XP\" is not a whole number"},
        {R"({"timeAdjust":1e39})", "\"timeAdjust\" is out of range"},
    };
    for (auto& c : cases) {
        try {
            GameData::fromJson(c.text);
            // Reached when the text is accepted; without this line a missing exception would go
            // unnoticed.
            ADD_FAILURE() << c.text;
        } catch (const ProfileFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(GameDataTest, PlayTimeGrowsByGameClockSinceTheMarkPlusAdjust) {
    GameData d;
    d.lastTotalPlayingTimeSinceLastSaveLoad = TimeSpan::fromSeconds(100);
    d.setTotalTimeSpentInGameSinceLastSaveLoad({});  // mark = now
    run(2.0f);
    EXPECT_NEAR(d.TotalTimeSpentInGameSinceLastSaveLoad().totalSeconds(), 2.0, 0.03);
    // The total is the earlier 100 s, plus 2 s of game clock since the mark, plus the 600 s
    // adjustment: 702 s.
    d.timeAdjust = 600;
    EXPECT_NEAR(d.computeTotalPlayingTime().totalSeconds(), 702.0, 0.03);
    // a paused game hardly moves the clock
    engine::Time::setTimeScale(0.0f);
    run(5.0f);
    EXPECT_NEAR(d.computeTotalPlayingTime().totalSeconds(), 702.0, 0.03);
}

TEST_F(GameDataTest, LevelProgressTextForm) {
    struct Case {
        const char* text;
        int score, stars;
        bool ok;
    } cases[] = {
        {"LP 120 3", 120, 3, true}, {"LP 120", 0, 0, false},   {"XP 120 3", 0, 0, false},
        {"LP a 3", 0, 0, false},    {"LP 1 2 3", 0, 0, false}, {"", 0, 0, false},
    };
    for (auto& c : cases) {
        // Emptied per case, so a message from an earlier text cannot satisfy the log check.
        logLines.clear();
        // A refused text leaves both numbers at 0, even when one was readable, as in "LP 120".
        LevelProgress p{std::string(c.text)};
        EXPECT_EQ(p.Score(), c.score) << c.text;
        EXPECT_EQ(p.Stars(), c.stars) << c.text;
        EXPECT_EQ(logged(std::string("Failed to parse level progress from: ") + c.text), !c.ok) << c.text;
    }
    EXPECT_EQ(LevelProgress(120, 3).ToString(), "LP 120 3");
    EXPECT_FALSE(LevelProgress(0, 2).Cleared());
    LevelProgress m(100, 1);
    // Score and stars are merged separately, and the result tells whether anything improved: 50
    // with 1 star changes nothing, while 50 with 2 stars raises the stars alone, giving 100 and 2.
    EXPECT_FALSE(m.MergeWith({50, 1}));
    EXPECT_TRUE(m.MergeWith({50, 2}));
    EXPECT_EQ(m.ToString(), "LP 100 2");
    EXPECT_TRUE(VersionCheck::isXVersionOlderThanYVersion("1.2", "1.1"));
    EXPECT_FALSE(VersionCheck::isXVersionOlderThanYVersion("1.1", "1.1"));
}

TEST_F(GameDataTest, WorldRecordsKeepTheirExactShape) {
    const std::string text =
        R"({"wrlds":[{"trcks":[{"gmtyps":[{"st":3,"sc":4210},{"st":0,"sc":0}]}]},{"trcks":[]}]})";
    auto w = AllWorldsClassForJson::fromJson(text);
    ASSERT_EQ(w.wrlds.size(), 2u);
    EXPECT_EQ(w.wrlds[0].trcks[0].gmtyps[0], GameTypeClassForJson(3, 4210));
    EXPECT_EQ(w.toJson(), text);
    // A missing "st" reads as 0, whereas one of the wrong type is refused further down.
    EXPECT_EQ(AllWorldsClassForJson::fromJson(R"({"wrlds":[{"trcks":[{"gmtyps":[{"sc":5}]}]}]})")
                  .wrlds[0]
                  .trcks[0]
                  .gmtyps[0],
              GameTypeClassForJson(0, 5));
    const std::string maps = R"({"mapList":[{"name":"Race Park","isMapSeen":1}]})";
    EXPECT_EQ(AllUnseenMapsData::fromJson(maps).toJson(), maps);
    EXPECT_THROW(AllWorldsClassForJson::fromJson(R"({"wrlds":[{"trcks":[{"gmtyps":[{"st":"x"}]}]}]})"),
                 RecordFormatError);
    try {
        AllWorldsClassForJson::fromJson(R"({"wrlds":[{"trcks":{}}]})");
        ADD_FAILURE();
    } catch (const RecordFormatError& e) {
        // The message carries the path with its indexes, and the whole text must match.
        EXPECT_STREQ(e.what(), "wrlds[0].trcks is not a list");
    }
}

}  // namespace
