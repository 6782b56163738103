// The new-item manager and the unlock notice on a real profile: worlds opened by stars announced
// once, the Challenging notice once, badges skipping items the level still locks, and the
// notice's texts by count.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/data/SaveManager.h"
#include "game/garage/CarSpecs.h"
#include "game/garage/GarageCars.h"
#include "game/garage/NewItemsManager.h"
#include "game/garage/ui/UnlockNotice.h"
#include "game/progression/ProgressionSetup.h"
#include "tests/support/EngineFixture.h"

using namespace game;

namespace {

class NewItemsTest : public testsupport::EngineTest {
  protected:
    std::string dir;
    NewItemsManager* items = nullptr;
    NewCarAndMapController* notice = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        char tmpl[] = "/tmp/gaterush-newitems-XXXXXX";
        dir = mkdtemp(tmpl);
        engine::Application::setPersistentDataPath(dir);
        engine::Application::setContentPath(GATERUSH_CONTENT_DIR);
        ASSERT_TRUE(startPlayerData(GATERUSH_CONTENT_DIR, ""));
        step(2);
    }
    void TearDown() override {
        engine::Prefs::close();
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // The menu as it opens: the manager reads the states and announces what has opened.
    void openMenu() {
        loadScene("Menu", [this](engine::Scene&) {
            auto* canvas = engine::ui::makeCanvas("MenuCanvas");
            notice = buildUnlockNotice(canvas, nullptr);
            items = canvas->addComponent<NewItemsManager>();
            items->newCarAndMapController = notice;
        });
        step();
    }
    std::string message() const { return notice->messageText->text; }
    bool shown() const { return notice->gameObject().activeSelf(); }
};

TEST_F(NewItemsTest, WorldsAndChallengingAreAnnouncedOnce) {
    auto maps = SaveManager::GetUnseenMapJsonData();
    ASSERT_GE(maps.mapList.size(), 3u);
    for (auto& m : maps.mapList) m.isMapSeen = 0;
    SaveManager::SaveUnseenMapJsonData(maps);
    SaveManager::SaveEarnedStars(45);  // enough for the first three worlds
    SaveManager::SaveChallengingUnlockState(1);
    openMenu();
    EXPECT_TRUE(shown());
    EXPECT_EQ(message(), "CHALLENGING RACES");  // the last notice raised stays on screen
    EXPECT_EQ(notice->buttonText->text, "GO TO RACE");
    EXPECT_EQ(items->newUnseenMapCount, 3);
    EXPECT_EQ(SaveManager::GetChallengingUnlockState(), 2);
    EXPECT_EQ(SaveManager::GetUnseenMapJsonData().mapList[2].isMapSeen, 1);
    EXPECT_EQ(SaveManager::GetUnseenMapJsonData().mapList[3].isMapSeen, 0);

    items->UnseenMapViewed(1);
    items->UnseenMapViewed(1);  // a second look changes nothing
    EXPECT_EQ(items->newUnseenMapCount, 2);
    EXPECT_EQ(SaveManager::GetUnseenMapJsonData().mapList[1].isMapSeen, 2);

    openMenu();  // the next start finds everything announced
    EXPECT_FALSE(shown());
    EXPECT_EQ(items->newUnseenMapCount, 2);
}

TEST_F(NewItemsTest, NoticeTextsByCountAndType) {
    openMenu();
    struct {
        int type, count;
        const char *message, *button;
    } cases[] = {{0, 1, "1 NEW CAR", "GO TO CAR"},
                 {0, 2, "2 NEW CARS", "GO TO CAR"},
                 {1, 1, "1 NEW MAP", "GO TO MAP"},
                 {1, 3, "3 NEW MAPS", "GO TO MAP"},
                 {7, 5, "3 NEW MAPS", "GO TO MAP"}};  // a bad type keeps the previous texts
    for (auto& c : cases) {
        notice->HandleNewUnlockedPopupAction(c.type, 0, c.count);
        EXPECT_EQ(message(), c.message) << c.type << " " << c.count;
        EXPECT_EQ(notice->messagePopText->text, c.message);
        EXPECT_EQ(notice->buttonText->text, c.button);
        EXPECT_TRUE(shown());
        EXPECT_TRUE(notice->backgroundButton->interactable);
    }
}

TEST_F(NewItemsTest, BadgesCountOnlyItemsTheLevelAllows) {
    openMenu();
    engine::GameObject* car = nullptr;
    loadScene("Garage", [&](engine::Scene&) {
        auto* canvas = engine::ui::makeCanvas("MenuCanvas");
        items = canvas->addComponent<NewItemsManager>();
        items->announcesMapsAndRaces = false;
        car = engine::instantiate(*garage::buildCarTemplateWithSpecs(0, content::CarRole::Player));
    });
    auto& specs = *car->getComponent<CarSpecs>();
    const auto& colours = specs.tuneTypeDict(tuneTypeEnum::Color);  // items 1-5 open at levels 1-5
    SaveManager::SaveLevel(1);
    EXPECT_EQ(items->GetNewItemCount(specs, tuneTypeEnum::Color, colours), 1);
    SaveManager::SaveLevel(3);
    EXPECT_EQ(items->GetNewItemCount(specs, tuneTypeEnum::Color, colours), 3);
    items->TuneItemClicked(0, tuneTypeEnum::Color, 2);
    EXPECT_TRUE(items->isItemClickedBefore(0, tuneTypeEnum::Color, 2));
    EXPECT_TRUE(items->isItemClickedBefore(0, tuneTypeEnum::Color, 0));  // owned from the start
    EXPECT_EQ(items->GetNewItemCount(specs, tuneTypeEnum::Color, colours), 2);
    // the flags are saved when the screen goes
    loadScene("Empty", [](engine::Scene&) {});
    EXPECT_EQ(SaveManager::GetUnclickedTuneItems().carListForUnclickedItems[0].GetTuneTypeDict(
                  tuneTypeEnum::Color)[2],
              0);
}

}  // namespace
