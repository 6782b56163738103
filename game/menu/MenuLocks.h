#pragma once
#include <string>
#include <vector>

#include "game/core/GameType.h"
#include "game/data/WorldContainer.h"
#include "game/data/WorldRecords.h"

namespace game::menu {

// Every game type of a track offers this many stars.
constexpr int kMaxStarsForOneGameType = 3;

// The lock of one game-type entry: how many stars open it and how many of those the player has.
struct GameTypeLock {
    bool locked = false;
    int needed = 0;  // stars on this track (Hard) or in the whole game (Challenging)
    int have = 0;
};

// A Hard entry asks for two stars on this track per Normal and Hard entry before it; a Challenging
// one for every Normal and Hard star of the game until those are all earned (challengingState
// not 0). An entry that already has a star stays open. `stored` is the track's stored progress
// (may be shorter than the entries: a newly shipped entry has none yet).
std::vector<GameTypeLock> gameTypeLocks(const std::vector<GameType>& entries,
                                        const std::vector<GameTypeClassForJson>& stored, int earnedStars,
                                        int totalStars, int challengingState, bool unlockAll);

int trackStarsEarned(const std::vector<GameTypeClassForJson>& stored);
int trackScore(const std::vector<GameTypeClassForJson>& stored);
bool worldUnlocked(const World& world, int earnedStars, bool unlockAll);

// The stored progress of one track, empty when none is stored yet.
std::vector<GameTypeClassForJson> storedTrack(const AllWorldsClassForJson& all, int world, int track);

// What the lock panel says opens an entry, and how far the player is ("stars x/y").
std::string lockRequirement(Difficulty difficulty, int needed);
std::string starsProgress(int have, int needed);

std::string gameTypeTitle(GameTypes type);

}  // namespace game::menu
