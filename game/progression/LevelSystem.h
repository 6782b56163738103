#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/Enums.h"
#include "game/core/FromTo.h"
#include "game/core/Numbers.h"

namespace engine::ui {
class Text;
}

namespace game {

class BindCircleForImage;
class TextCounterAnimation;
class LevelUpAnimation;

// One XP source of a race result: a ring of the results screen.
struct XPCircleAttribute {
    CircleType circleType = CircleType::baseXP;
    std::int32_t XPValue = 0;
    std::string icon;  // texture name, optional

    XPCircleAttribute() = default;
    XPCircleAttribute(CircleType type, std::int32_t value) : circleType(type), XPValue(value) {}
    std::int32_t XPValueGetter() const { return XPValue; }
};

// Pilot levels 1 to 20 and the cutting of a race's XP into level segments. The ring and level-up
// animations belong to the results screen; this holds the rules they animate.
class LevelSystem : public engine::Component {
  public:
    static constexpr int kTopLevel = 20;

    std::map<int, int> level_X_maxXpDict;  // XP that fills each level, counted from 0
    int currentLevel = 1;
    float executionTime = Numbers::XP_CIRCLE_SLIDE_ANIMATION_TIME;

    // The display (all optional: without them only the rules run).
    engine::ui::Text* levelText = nullptr;
    BindCircleForImage* bindCircleForImage = nullptr;
    TextCounterAnimation* textCounterAnimationFromScore = nullptr;
    TextCounterAnimation* textCounterAnimationFromMultiplier = nullptr;
    engine::GameObject* levelUpPanel = nullptr;
    LevelUpAnimation* levelUpAnimation = nullptr;  // on the level-up panel
    bool isXpToAddTextAvailable = false;           // the results screen's XP-to-add texts exist
    bool isXPAnimationsStarted = false;
    bool isXPAnimationsCalledFromGameOver = false;
    bool isLevelUpAnimationReadyToChangeLevelText = false;
    bool isLevelUpTextAnimationFinished = false;
    CircleType previousCircleType = CircleType::nullXp;
    int fromToDifferenceForXPToAddText = 0;
    float ringLevelUpDuration = 0.5f;  // the ring's "LevelUp" animation, up to its text-change event

    // What the ring has shown so far, for whoever watches (tests, the report).
    std::vector<FromTo> shownSegments;
    int levelUpPresentations = 0;
    int presentedLevel = 0;  // the level the level-up panel announces
    bool isRingAnimationRunning = false;
    bool isPlainDisplayShown = false;

    LevelSystem();
    void awake() override;
    void start() override;

    // Segments per source (circle number in list order). Reads the profile's XP and level, does
    // not write them: the caller stores the last segment's `to` and `tempLevel`.
    std::map<int, std::vector<FromTo>> DealWithGameOverXP(const std::vector<XPCircleAttribute>& sources);
    int GetMaxXPForCurrentLevel() const;
    static int MaxXPForLevel(int level);

    // The plain display (the base ring at `xp` of `level`); the results screen shows the profile
    // as it stood before the race, which its start would no longer find.
    void ShowPlainDisplay(int level, int xp);
    // Runs the ring animation over the segments, then raises XPCircleAnimationsEnded.
    void StartXpAnimations(const std::map<int, std::vector<FromTo>>& fromToArrayDict);
    void SetLevelText(int level);
    void SetCircleValue(float value);
    float GetCircleValue() const;
    void CircleLevelUpAnimation();  // the ring's "LevelUp" trigger
    // Animation events
    void LevelUpAnimationIsReadyToChangeLevelText() { isLevelUpAnimationReadyToChangeLevelText = true; }
    void LevelUpTextAnimationFinished() { isLevelUpTextAnimationFinished = true; }
    void PlayWhooshEffect();

    // Analytics plugs its level-up report in here (called with the new level).
    static std::function<void(int)>& levelUpAnalytics();
    // The results screen's sounds: the digital-loading loop during fills (on/off) and the whoosh.
    static std::function<void(bool)>& digitalLoadingSound();
    static std::function<void()>& whooshSound();

  private:
    void fillTable();
    engine::Routine ringAnimation(std::map<int, std::vector<FromTo>> segments);
    engine::Routine showSegment(FromTo segment, bool mayPresentLevelUp);
    engine::Routine fillTo(float target);
    engine::Routine ringLevelUp();
    engine::Routine FillBaseCircleToFinalPosition();
};

}  // namespace game
