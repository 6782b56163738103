// The star locks of the world and game-type pages.
#include <gtest/gtest.h>

#include "game/menu/MenuLocks.h"

namespace game::menu {
namespace {

// Checks the lock rules as plain functions on small tables, with no engine and no profile.
// entries() turns a list of difficulties into a track's game types and stored() turns star counts
// into saved progress; both go into gameTypeLocks, which returns one lock per track entry. The
// texts, the world lock and the lookup of saved progress are tested on their own.
std::vector<GameType> entries(std::initializer_list<Difficulty> ds) {
    std::vector<GameType> out;
    for (auto d : ds) {
        GameType g;
        g.difficulty = d;
        out.push_back(g);
    }
    return out;
}

// stars per stored entry
std::vector<GameTypeClassForJson> stored(std::initializer_list<int> stars) {
    std::vector<GameTypeClassForJson> out;
    // The score is 100 per star, so a track's score follows from its stars: 2 and 3 stars give
    // 500.
    for (int s : stars) out.emplace_back(s, s * 100);
    return out;
}

constexpr auto N = Difficulty::Normal;
constexpr auto H = Difficulty::Hard;
constexpr auto C = Difficulty::Challenging;

TEST(GameTypeLocks, TableOfTracks) {
    struct Case {
        const char* what;
        std::vector<GameType> track;
        std::vector<GameTypeClassForJson> progress;
        // State 0 keeps Challenging shut; 1 and 2 both open it.
        int challengingState, totalStars;
        bool unlockAll;
        std::vector<int> needed;  // -1: open
    };
    // A Hard entry needs two stars for each Normal or Hard entry before it; Challenging entries
    // are not counted. In N H C N H C the second Hard has N, H and N before it and needs 6.
    // Reaching the figure is enough, so 8 stars open the entries asking for 6 and 8 but not the
    // one asking for 10. A Challenging entry asks for totalStars.
    const std::vector<Case> cases = {
        {"five stars: every Hard asks for more",
         entries({N, N, N, H, H, H, C}),
         stored({3, 2, 0, 0, 0, 0, 0}),
         0,
         120,
         false,
         {-1, -1, -1, 6, 8, 10, 120}},
        {"eight stars: the first two Hard open",
         entries({N, N, N, H, H, H, C}),
         stored({3, 3, 2, 0, 0, 0, 0}),
         0,
         120,
         false,
         {-1, -1, -1, -1, -1, 10, 120}},
        {"a Hard entry with a star stays open",
         entries({N, H, H}),
         stored({0, 1, 0}),
         0,
         30,
         false,
         {-1, -1, 4}},
        {"Challenging open once announced", entries({N, C}), stored({0, 0}), 2, 30, false, {-1, -1}},
        {"Challenging open once unlocked", entries({N, C}), stored({0, 0}), 1, 30, false, {-1, -1}},
        {"the developer switch opens all", entries({N, H, C}), stored({}), 0, 30, true, {-1, -1, -1}},
        {"a new player on a shipped track",
         entries({N, H, C, N, H, C}),
         stored({}),
         0,
         36,
         false,
         {-1, 2, 36, -1, 6, 36}},
        {"an entry shipped after the save", entries({N, N, H}), stored({3}), 0, 9, false, {-1, -1, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The 0 is the star count of the whole game, which feeds the Challenging progress; this
        // table checks what is needed and not what is held.
        const auto locks =
            gameTypeLocks(c.track, c.progress, 0, c.totalStars, c.challengingState, c.unlockAll);
        ASSERT_EQ(locks.size(), c.track.size());
        for (std::size_t i = 0; i < locks.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(locks[i].locked, c.needed[i] >= 0);
            if (c.needed[i] >= 0) EXPECT_EQ(locks[i].needed, c.needed[i]);
        }
    }
}

TEST(GameTypeLocks, ProgressIsTheTrackForHardAndTheGameForChallenging) {
    const auto locks = gameTypeLocks(entries({N, H, C}), stored({1, 0, 0}), 17, 40, 0, false);
    EXPECT_EQ(locks[1].have, 1);
    EXPECT_EQ(starsProgress(locks[1].have, locks[1].needed), "stars 1/2");
    EXPECT_EQ(locks[2].have, 17);
    EXPECT_EQ(starsProgress(locks[2].have, locks[2].needed), "stars 17/40");
    EXPECT_EQ(lockRequirement(H, 2), "Earn 2 stars on this track to open");
    EXPECT_EQ(lockRequirement(C, 40), "Earn every Normal and Hard star to open");
}

TEST(WorldLocks, StarsOpenAWorld) {
    World w;
    w.starsToUnlock = 30;
    EXPECT_FALSE(worldUnlocked(w, 29, false));
    EXPECT_TRUE(worldUnlocked(w, 30, false));
    EXPECT_TRUE(worldUnlocked(w, 0, true));
    EXPECT_EQ(starsProgress(12, 30), "stars 12/30");
    // The shown count stops at the goal, so 45 stars do not read as 45/30.
    EXPECT_EQ(starsProgress(45, 30), "stars 30/30");
}

TEST(StoredTrack, MissingProgressIsEmpty) {
    AllWorldsClassForJson all;
    all.wrlds.resize(1);
    all.wrlds[0].trcks.resize(1);
    all.wrlds[0].trcks[0].gmtyps = stored({2, 3});
    EXPECT_EQ(trackStarsEarned(storedTrack(all, 0, 0)), 5);
    EXPECT_EQ(trackScore(storedTrack(all, 0, 0)), 500);
    EXPECT_TRUE(storedTrack(all, 0, 1).empty());
    // A world index past the end or below zero must give an empty list, as a missing track does,
    // and not read outside the vector.
    EXPECT_TRUE(storedTrack(all, 3, 0).empty());
    EXPECT_TRUE(storedTrack(all, -1, 0).empty());
}

}  // namespace
}  // namespace game::menu
