#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui

namespace game {

class GameOverManager;
class TextCounterAnimation;


// One bonus-score row of the results: slides left to its place in the queue; the row at the front
// glows, counts its score into the total, fades out and hands over to the next.
class ScoreDetailContentClass : public engine::Component {
  public:
    static constexpr float kSpacing = 450;

    engine::ui::Text* header = nullptr;
    engine::ui::Text* score = nullptr;
    engine::ui::Image* image = nullptr;
    engine::ui::Image* glow = nullptr;
    int index = 0;
    std::string detailHeader;
    int detailScore = 0;
    GameOverManager* gameOverManager = nullptr;
    bool isFadeOutStarted = false;
    bool isXPositionZero = false;
    float glowTime = 0.25f, fadeTime = 0.3f;

    void SetDetails(const std::string& headerText, int scoreValue, const std::string& picture, int queueIndex);

    void onCloned(const engine::CloneMap& map) override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void BonusScoreContentAnimationStarted(int startIndex);
    void BonusScoreContentAnimationEnded();
    // Animation events of the row
    void BackGlowAnimationFinished();
    void AllAnimationsFinished();

  private:
    engine::Routine waitAndCount();
    engine::Routine fadeOut();
    bool listeningForStart_ = true;
};

}  // namespace game
