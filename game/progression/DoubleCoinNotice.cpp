/*
 * Shows one line of text and counts it down in unscaled time, so it also disappears while game
 * time is slowed or stopped.
 */
#include "game/progression/DoubleCoinNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace game {

void DoubleCoinNotice::Show(const std::string& line) {
    if (text) text->text = line;
    left = secondsShown;
    gameObject().setActive(true);
}

void DoubleCoinNotice::update() {
    left -= engine::Time::unscaledDeltaTime();
    if (left <= 0) gameObject().setActive(false);
}

}  // namespace game
