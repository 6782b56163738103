/*
 * Checks enum numbers and spellings, the text formatter, a two-way speed conversion and a lookup
 * by game type. The longer checks are tables of input and expected text walked by one loop, which
 * prints the input on failure so that the bad row can be found. The unit reader plugged into
 * Strings is static state shared by the whole program, so the test that sets it also takes it out
 * again.
 */
#include <cmath>
#include <string>

#include "game/core/Enums.h"
#include "game/core/GameTypeConstantsManager.h"
#include "game/core/SpeedEquationSolver.h"
#include "game/core/Strings.h"
#include "tests/support/EngineFixture.h"

using game::Strings;

namespace {

// Numbers and spellings are both fixed here, odd spellings included, because names are turned into
// values and back by their exact text. Parsing minds upper and lower case, so "hard" gives no
// value. A number without an enumerator, such as 7 for GameTypes, gives an empty name instead of
// an error.
TEST(Enums, NumericValuesAndNamesBind) {
    EXPECT_EQ(game::toInt(game::GameTypes::AIRace), 2);
    EXPECT_EQ(game::toInt(game::tuneTypeEnum::Transmision), 1);
    EXPECT_EQ(game::toInt(game::tuneTypeEnum::Control), 8);
    EXPECT_EQ(game::toInt(game::BonusScores::nearMissBonus), 6);
    EXPECT_EQ(game::toInt(game::CarAirState::Landed), 4);
    EXPECT_EQ(game::enumName(game::tuneTypeEnum::FrontDecal), "FrontDecal");
    EXPECT_EQ(game::enumName(game::ConsentState::NotApproved), "NotApproved");
    EXPECT_EQ(game::enumName(static_cast<game::GameTypes>(7)), "");
    EXPECT_EQ(game::parseEnum<game::GameTypes>("TimeChallange"), game::GameTypes::TimeChallange);
    EXPECT_EQ(game::parseEnum<game::Difficulty>("Challenging"), game::Difficulty::Challenging);
    EXPECT_FALSE(game::parseEnum<game::Difficulty>("hard").has_value());
    EXPECT_EQ(game::enumCount<game::tuneTypeEnum>(), 9u);
}

struct FormatCase {
    const char* format;
    game::FormatArg arg;
    const char* expected;
};

TEST(Strings, FormatsTheGameUses) {
    // Zeros in a pattern set the least number of digits, and the sign is not counted: -5 with 00
    // gives -05. Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3, and a result of
    // zero loses its minus. Rounding comes before grouping: 999.5 becomes 1000 and then 1,000. The
    // double written 1.005 lies just below that number yet must give 1.01, so rounding has to
    // follow the decimal digits. Booleans, NaN and infinity ignore the pattern.
    const FormatCase cases[] = {
        {"{0}", std::int64_t{42}, "42"},
        {"{0}", 12.5f, "12.5"},
        {"{0}", 10.0f, "10"},
        {"{0}", std::string("text"), "text"},
        {"{0:00}", std::int64_t{5}, "05"},
        {"{0:00}", std::int64_t{123}, "123"},
        {"{0:00}", std::int64_t{0}, "00"},
        {"{0:0}", 2.5f, "3"},
        {"{0:0}", 3.5, "4"},
        {"{0:0}", -2.5f, "-3"},
        {"{0:0}", 2.49f, "2"},
        {"{0:0}", -0.4f, "0"},
        {"{0:0}", std::int64_t{7000}, "7000"},
        {"{0:00}", std::int64_t{-5}, "-05"},
        {"{0:000}", std::int64_t{-1234}, "-1234"},
        {"{0}", std::int64_t{-42}, "-42"},
        {"{0}", std::int64_t{0}, "0"},
        {"{0:0}", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {"{0:00000}", std::int64_t{42}, "00042"},
        {"{0:0,0}", std::int64_t{0}, "00"},
        {"{0:0,0}", std::int64_t{5}, "05"},
        {"{0:0,0}", std::int64_t{999}, "999"},
        {"{0:0,0}", std::int64_t{1234}, "1,234"},
        {"{0:0,0}", std::int64_t{1000000}, "1,000,000"},
        {"{0:0,0}", std::int64_t{-1234567}, "-1,234,567"},
        {"{0:0,0}", 999.5f, "1,000"},
        {"{0:F}", 3.5f, "3.50"},
        {"{0:F}", 3.5f * 0.62f, "2.17"},
        {"{0:F}", 0.0f, "0.00"},
        {"{0:F}", 1.005, "1.01"},
        {"{0:F}", std::int64_t{3}, "3.00"},
        {"{0:F1}", 9.96f, "10.0"},
        {"{0:0.00}", 0.125, "0.13"},
        {"{0:0.0}", 16.66f, "16.7"},
        {"{0:0.0}", 0.04f, "0.0"},
        {"{0:0.}", 59.5f, "60"},
        {"{0:0.}", 60.2f, "60"},
        {"{0:#.##}", 0.5, ".5"},
        {"{0:0}", std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {"{0:0.}", std::numeric_limits<float>::infinity(), "Infinity"},
        {"{0:0}", true, "True"},
    };
    for (const auto& c : cases) EXPECT_EQ(Strings::FormatList(c.format, {c.arg}), c.expected) << c.format;
}

TEST(Strings, CompositeFormatsWithSeveralArguments) {
    EXPECT_EQ(Strings::Format(Strings::timerFormat, 1, 5, 9), "01:05:09");
    EXPECT_EQ(Strings::Format(Strings::timerDifferenceFormat, 3, 40), "+03:40");
    EXPECT_EQ(Strings::Format(Strings::trackStarsFormat, 2, 9), "2/9");
    EXPECT_EQ(Strings::Format(Strings::toAddFormat, 1234.5f), "+ 1235");
    EXPECT_EQ(Strings::Format("{0:0.0} ms ({1:0.} fps)", 16.6667f, 59.99f), "16.7 ms (60 fps)");
    EXPECT_EQ(Strings::Format("{1}-{0}-{1}", "a", "b"), "b-a-b");
    // Doubled braces stand for one literal brace: the first two give {, then {0} gives 7, and the
    // last two give }.
    EXPECT_EQ(Strings::Format("{{{0}}}", 7), "{7}");
    EXPECT_EQ(Strings::Format("+%{0}", 7.5f), "+%7.5");
}

TEST(Strings, MalformedFormatsAreReported) {
    // In order: an index past the only argument, a missing closing brace, a lone closing brace, an
    // index that is not a number, an unknown pattern character, a pattern without a digit place,
    // and no index at all.
    for (const char* f : {"{1}", "{0", "}", "{x}", "{0:0q}", "{0:.}", "{}"})
        EXPECT_THROW(Strings::Format(f, 1), std::invalid_argument) << f;
}

TEST(Strings, RankFormat) {
    const std::pair<int, const char*> cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                 {11, "11th"}, {12, "12th"}, {22, "22th"}, {0, "0th"}};
    for (auto [rank, text] : cases) EXPECT_EQ(Strings::RankFormat(rank), text) << rank;
}

TEST(Strings, TrackLengthFollowsTheUnitSetting) {
    struct Case {
        int unit;
        float km;
        const char* expected;
    };
    // Unit 0 means kilometres, while 1 and 2 both give miles: 3.5 times 0.62 is 2.17, and 10 gives
    // 6.20.
    const Case cases[] = {{0, 3.5f, "3.50 km"}, {1, 3.5f, "2.17 mi"},  {0, 0.0f, "0.00 km"},
                          {1, 0.0f, "0.00 mi"}, {2, 10.0f, "6.20 mi"}, {0, 12.345f, "12.35 km"}};
    for (const auto& c : cases) {
        // The unit is copied into the lambda, since Strings holds on to the reader beyond this
        // statement.
        Strings::SetKmOrMphReader([u = c.unit] { return u; });
        EXPECT_EQ(Strings::TrackLength(c.km), c.expected) << c.unit << " " << c.km;
    }
    Strings::SetKmOrMphReader(nullptr);
    EXPECT_EQ(Strings::TrackLength(3.5f), "3.50 km");  // no store plugged in: kilometres
}

TEST(SpeedEquationSolver, ConvertsBothWays) {
    using S = game::SpeedEquationSolver;
    // The two curves cross: 100 becomes 114.64, which is higher, but 200 becomes 193.99, which is
    // lower. A fixed factor could not meet both.
    EXPECT_NEAR(S::GetRealSpeed(100.0f), 114.64f, 0.01f);
    EXPECT_NEAR(S::GetSpeedToShow(114.64f), 100.0f, 0.01f);
    EXPECT_NEAR(S::GetRealSpeed(0.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(S::GetRealSpeed(200.0f), 193.99f, 0.01f);
    EXPECT_NEAR(S::GetSpeedToShow(S::GetRealSpeed(321.0f)), 321.0f, 0.01f);
    EXPECT_FLOAT_EQ(S::c, -321.0f);
    // The conversion has a real result only down to a point between -51.6 and -52; lower input
    // gives NaN, which callers must not pass on.
    EXPECT_FALSE(std::isnan(S::GetRealSpeed(-51.6f)));
    EXPECT_TRUE(std::isnan(S::GetRealSpeed(-52.0f)));
}

class GameTypeConstantsManagerTest : public testsupport::EngineTest {};

TEST_F(GameTypeConstantsManagerTest, LastMatchingEntryWins) {
    auto* go = engine::GameObject::create("GameTypeConstants");
    auto* m = go->addComponent<game::GameTypeConstantsManager>();
    using game::GameTypes;
    m->gameTypeConstants = {{GameTypes::TimeChallange, "tc_icon", "Time Challenge"},
                            {GameTypes::AIRace, "ai_old", "Old Race"},
                            {GameTypes::AIRace, "ai_icon", "AI Race"}};
    // Stops the test on null, because the next line reads through the pointer. With two AIRace
    // entries the later one is returned, so an override can be appended to the list; a type
    // without an entry gives null, as SpeedTrap shows.
    ASSERT_NE(m->GetGameTypeConstant(GameTypes::AIRace), nullptr);
    EXPECT_EQ(m->GetGameTypeConstant(GameTypes::AIRace)->name, "AI Race");
    EXPECT_EQ(m->GetGameTypeConstant(GameTypes::TimeChallange)->icon, "tc_icon");
    EXPECT_EQ(m->GetGameTypeConstant(GameTypes::SpeedTrap), nullptr);
}

}  // namespace
