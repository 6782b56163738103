/*
 * Turns stored stars into the menu's locks and the words shown for them. A caller gets a track's
 * progress from storedTrack, passes it with the track's entries to gameTypeLocks, and feeds the
 * resulting needed and have counts to lockRequirement and starsProgress. The functions keep no
 * state, so a lock is as fresh as the arguments given.
 */
#include "game/menu/MenuLocks.h"

#include <algorithm>

namespace game::menu {

int trackStarsEarned(const std::vector<GameTypeClassForJson>& stored) {
    int n = 0;
    for (auto& g : stored) n += g.st;
    return n;
}

int trackScore(const std::vector<GameTypeClassForJson>& stored) {
    int n = 0;
    for (auto& g : stored) n += g.sc;
    return n;
}

std::vector<GameTypeLock> gameTypeLocks(const std::vector<GameType>& entries,
                                        const std::vector<GameTypeClassForJson>& stored, int earnedStars,
                                        int totalStars, int challengingState, bool unlockAll) {
    const int onTrack = trackStarsEarned(stored);
    // The state decides this, not a comparison with earnedStars, which is passed on for display.
    const int challengingNeed = challengingState != 0 ? 0 : totalStars;
    std::vector<GameTypeLock> out;
    int k = 0;  // Normal and Hard entries met so far
    for (std::size_t i = 0; i < entries.size(); ++i) {
        GameTypeLock lock;
        switch (entries[i].difficulty) {
            case Difficulty::Normal:
                ++k;
                break;
            case Difficulty::Hard:
                // With Normal, Normal, Hard, Hard, the third entry needs 4 stars and the fourth 6.
                // A Hard entry in first place needs 0 and is open.
                lock.needed = onTrack < 2 * k ? 2 * k : 0;
                lock.have = onTrack;
                ++k;
                break;
            case Difficulty::Challenging:
                lock.needed = challengingNeed;
                lock.have = earnedStars;
                break;
        }
        // Progress is matched by position, so stored must keep the order of entries.
        const int stars = i < stored.size() ? stored[i].st : 0;
        lock.locked = !unlockAll && lock.needed > 0 && stars < 1;
        out.push_back(lock);
    }
    return out;
}

bool worldUnlocked(const World& world, int earnedStars, bool unlockAll) {
    return unlockAll || earnedStars >= world.StarsToUnlock();
}

std::vector<GameTypeClassForJson> storedTrack(const AllWorldsClassForJson& all, int world, int track) {
    if (world < 0 || track < 0 || world >= static_cast<int>(all.wrlds.size())) return {};
    const auto& w = all.wrlds[static_cast<std::size_t>(world)];
    if (track >= static_cast<int>(w.trcks.size())) return {};
    return w.trcks[static_cast<std::size_t>(track)].gmtyps;
}

std::string lockRequirement(Difficulty difficulty, int needed) {
    if (difficulty == Difficulty::Challenging) return "Earn every Normal and Hard star to open";
    return "Earn " + std::to_string(needed) + " stars on this track to open";
}

std::string starsProgress(int have, int needed) {
    // Extra stars are capped: 7 of 6 reads "stars 6/6".
    return "stars " + std::to_string(std::min(have, needed)) + "/" + std::to_string(needed);
}

std::string gameTypeTitle(GameTypes type) {
    switch (type) {
        case GameTypes::TimeChallange:
            return "TIME CHALLENGE";
        case GameTypes::SpeedTrap:
            return "SPEED TRAP";
        case GameTypes::AIRace:
            return "AI RACE";
    }
    return "RACE";
}

}  // namespace game::menu
