#pragma once

namespace game {

// Results-screen animation times, in seconds.
struct Numbers {
    static constexpr float XP_CIRCLE_SLIDE_ANIMATION_TIME = 1.2f;
    static constexpr float SCORE_DETAIL_CONTENT_SLIDE_ANIMATION_TIME = 1.0f;
    static constexpr float TEXT_COUNTER_ANIMATION_TIME = 0.6f;
};

}  // namespace game
