/*
 * Tests the small displays of the race screen: the screen flash, the dashboard's gear text, the
 * star row and the indicators moved away in a bonus level. The scene tests build just the objects
 * a component needs, call it directly or step frames, then read back its public state, such as
 * colours, positions and recorded triggers. The gear test is a plain function call on a table of
 * cases and needs no scene.
 */
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/race/BonusLevelHideIndicators.h"
#include "game/race/DashboardDisplay.h"
#include "game/race/RaceAudio.h"
#include "game/race/ScreenFlash.h"
#include "game/race/StarManager.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;

class DisplayScene : public testsupport::EngineTest {};

TEST_F(DisplayScene, FlashFadesAndASecondFlashRestartsFromTheOriginalColour) {
    auto* go = GameObject::create("Flash");
    auto* img = go->addComponent<engine::ui::Image>();
    auto* flash = go->addComponent<game::ScreenFlash>();
    flash->originalColor = {1, 1, 1, 1};
    flash->fadeColor = {1, 1, 1, 0};
    flash->Flash();
    step(5);
    float faded = img->color.a;
    EXPECT_LT(faded, 0.5f);
    // No frame is stepped between this call and the check, so Flash() itself must both reset the
    // colour and take the first fade step: 1 + (0 - 1) * 0.3 = 0.7. Without the reset the alpha
    // would carry on down from below 0.5.
    flash->Flash();
    EXPECT_NEAR(img->color.a, 0.7f, 1e-5f);  // restarted: original, then 30 % towards the fade
    run(0.5f);
    EXPECT_FALSE(flash->isFlashing);
    // only the first flash of a scene is the instance; a second one removes itself
    auto* other = GameObject::create("Flash 2");
    other->addComponent<game::ScreenFlash>();
    step(1);
    EXPECT_EQ(game::ScreenFlash::instance, flash);
    EXPECT_FALSE(GameObject::find("Flash 2"));
}

TEST(DashboardGear, NeutralReverseAndNumbers) {
    char buf[8];
    struct Case {
        bool neutral;
        int gear;
        const char* text;
    } cases[] = {{false, -1, "R"}, {false, 0, "1"}, {false, 4, "5"}, {true, 3, "N"}, {true, -1, "N"}};
    // Forward gears count from 0, so gear 4 reads "5". Neutral is decided before the gear number:
    // it gives "N" even with gear -1, which otherwise reads "R".
    for (auto& c : cases) EXPECT_STREQ(game::DashboardDisplay::GearText(c.neutral, c.gear, buf), c.text);
}

TEST_F(DisplayScene, StarRowLightsEarnedStarsAndAnimatesOnlyWhenSomeWereEarned) {
    auto* row = GameObject::create("Stars");
    auto* stars = row->addComponent<game::StarManager>();
    for (int i = 0; i < 3; ++i)
        stars->starImages.push_back(
            GameObject::create("Star", &row->transform())->addComponent<engine::ui::Image>());
    std::vector<std::string> triggers;
    // Records the trigger names in the order they are fired, so the test needs no animator.
    stars->setAnimatorTrigger = [&](const std::string& t) { triggers.push_back(t); };
    stars->SetStarsOnMainMenu(2);
    EXPECT_EQ(stars->starImages[0]->color, game::StarManager::litColorYellow);
    EXPECT_EQ(stars->starImages[1]->color, game::StarManager::litColorYellow);
    EXPECT_EQ(stars->starImages[2]->color, game::StarManager::dimColor);
    stars->SetAllStarsDim();
    EXPECT_EQ(stars->starImages[0]->color, game::StarManager::dimColor);
    stars->PlayStarAnimation(0);
    EXPECT_TRUE(triggers.empty());
    stars->PlayStarAnimation(2);
    EXPECT_EQ(triggers, (std::vector<std::string>{"Star", "Star2"}));
}

TEST_F(DisplayScene, BonusLevelMovesIndicatorsAway) {
    // Both scenes start from the same position, so the scene's name alone decides whether {10, 20}
    // turns into {500, 500}.
    for (const char* scene : {"LevelBonus", "RacePark_1"}) {
        GameObject* go = nullptr;
        loadScene(scene, [&](engine::Scene&) {
            go = GameObject::create("Indicators");
            go->addComponent<engine::ui::RectTransform>()->anchoredPosition = {10, 20};
            go->addComponent<game::BonusLevelHideIndicators>();
        });
        step(1);
        auto p = go->getComponent<engine::ui::RectTransform>()->anchoredPosition;
        if (std::string(scene) == "LevelBonus")
            EXPECT_EQ(p, engine::vec2(500, 500));
        else
            EXPECT_EQ(p, engine::vec2(10, 20));
    }
}
