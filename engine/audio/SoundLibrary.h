#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::audio {

// The game's sounds, synthesised on first use and shared by name: interface effects ("click",
// "gate", "star1".."star3", "whoosh", "swoosh", "levelUp", "buy", "unlock", "newUnlock", "paint",
// "decal", "wheelChange", "tuneItem", "raceStart01", "raceStart02", "digitalLoading",
// "bonusCounter", "charge"), car sounds ("tyreSqueal" and "nitro" loop, "crash") and looping music
// ("menuMusic", "raceMusic1".."raceMusic3").
class SoundLibrary {
  public:
    // Null (with a warning on the log) for a name it does not know.
    static std::shared_ptr<AudioClip> get(const std::string& name);
    static std::vector<std::string> names();
    // Starts making these sounds on a worker thread (the start-up makes the menu's while the window
    // opens); get() then waits for one still being made. Names it does not know are left to get().
    static void prepare(const std::vector<std::string>& names);
};

}  // namespace engine::audio
