/*
 * Colours a row of star images directly or hands the row to its animator: the static path switches
 * the animator off before it sets colours, and the animated path switches it back on before firing
 * triggers.
 */
#include "game/race/StarManager.h"

#include "engine/ui/Image.h"
#include "game/race/RaceAudio.h"

namespace game {

void StarManager::SetStarsOnMainMenu(int n) {
    if (setAnimatorEnabled) setAnimatorEnabled(false);
    // The cast keeps the comparison signed, so a negative n dims the whole row.
    for (std::size_t i = 0; i < starImages.size(); ++i)
        if (starImages[i]) starImages[i]->color = static_cast<int>(i) < n ? litColorYellow : dimColor;
}

void StarManager::SetAllStarsDim() {
    SetStarsOnMainMenu(0);
}

void StarManager::PlayStarAnimation(int n) {
    if (n <= 0) return;
    if (setAnimatorEnabled) setAnimatorEnabled(true);
    if (setAnimatorTrigger) {
        setAnimatorTrigger("Star");
        // For n = 2 the triggers are "Star" and then "Star2".
        setAnimatorTrigger("Star" + std::to_string(n));
    }
}

void StarManager::PlayStarSound1() {
    RaceAudio::play(RaceAudio::Sound::Star1);
}
void StarManager::PlayStarSound2() {
    RaceAudio::play(RaceAudio::Sound::Star2);
}
void StarManager::PlayStarSound3() {
    RaceAudio::play(RaceAudio::Sound::Star3);
}

}  // namespace game
