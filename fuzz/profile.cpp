// The stored profile ("GameDataPrefs"): any text is read or refused with ProfileFormatError, and
// what is read writes back to a text that reads the same. The time since the last save is a mark
// on the game clock that every load restarts, as GameProgress does, so it is restarted here too.
#include "fuzz/FuzzSupport.h"
#include "game/data/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    game::GameData d;
    try {
        d = game::GameData::fromJson(fuzz::text(data, size));
        d.setTotalTimeSpentInGameSinceLastSaveLoad({});
    } catch (const game::ProfileFormatError&) {
        return 0;
    }
    const std::string once = d.toJson();
    try {
        auto again = game::GameData::fromJson(once);
        again.setTotalTimeSpentInGameSinceLastSaveLoad({});
        const std::string twice = again.toJson();
        if (twice != once) fuzz::finding("profile changes when read back", once + "\n" + twice);
    } catch (const game::ProfileFormatError&) {
        fuzz::finding("a profile the game wrote cannot be read back");
    }
    return 0;
}
