// A disk that fills during play: the store opened fine, then the results' save fails. The player
// sees the saving strip with the reason at once, the game goes on in memory, and the strip goes
// when a later save gets through, with nothing of the race lost.
#include <algorithm>

#include "ResultsTestScene.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/progression/SavingNotice.h"
#include "game/race/ui/RaceScreenLayout.h"
#include "tests/support/StoreFaults.h"

using namespace game;
using resultstest::ResultsSceneTest;

namespace {

class SavingDuringPlay : public ResultsSceneTest {
  protected:
    void SetUp() override {
        testdata::FullDisk::install();
        ResultsSceneTest::SetUp();
    }
    void TearDown() override {
        testdata::FullDisk::full = false;
        ResultsSceneTest::TearDown();
    }
    SavingNotice* notice() { return engine::GameObject::findObjectOfType<SavingNotice>(true); }
    engine::GameObject* strip() { return notice() ? notice()->strip : nullptr; }
    std::string message() { return notice() && notice()->message ? notice()->message->text : ""; }
    int storedCoins() {
        return GameData::fromJson(engine::Prefs::encrypted().getString(GameProgress::kKey)).TotalCoin();
    }
};

TEST_F(SavingDuringPlay, AFailingSaveShowsTheStripUntilSavingWorksAgain) {
    startPlayer();
    buildRaceWithResults();
    ASSERT_NE(strip(), nullptr);
    EXPECT_FALSE(strip()->activeSelf()) << "a store that saves shows nothing";
    EXPECT_TRUE(engine::Prefs::saving());
    const int coinsBefore = SaveManager::GetTotalCoin();

    testdata::FullDisk::full = true;  // the disk fills up during the race
    timeLeft(5);
    finishRace(true);
    const RaceProgress& p = gom->progress;
    ASSERT_TRUE(p.profileWritten);
    EXPECT_FALSE(p.profileFlushed);
    EXPECT_FALSE(engine::Prefs::saving());
    const std::string reason = "cannot write " + dir + "/gaterush.db (database or disk is full)";
    EXPECT_EQ(engine::Prefs::problem(), reason);
    step();
    EXPECT_TRUE(strip()->activeSelf());
    EXPECT_EQ(message(), std::string(SavingNotice::kLead) + reason);
    // the game goes on with the race's coins in memory
    const int paid = p.earnings.totalEarnedCoins;
    EXPECT_EQ(SaveManager::GetTotalCoin(), coinsBefore + paid);

    run(1.0f);
    EXPECT_TRUE(strip()->activeSelf()) << "the strip stays while nothing gets through";

    // room again: the next save writes everything that waited, in both stores, and the strip goes
    testdata::FullDisk::full = false;
    SaveManager::AddCoins(5);
    EXPECT_TRUE(engine::Prefs::encrypted().flush());  // a save that writes the profile only
    step();
    EXPECT_TRUE(engine::Prefs::saving());
    EXPECT_FALSE(strip()->activeSelf());
    EXPECT_TRUE(logged("store is saved again"));
    EXPECT_FALSE(engine::Prefs::plain().hasPendingChanges());

    // full again, and room again with nothing more to save: the waiting change is retried
    testdata::FullDisk::full = true;
    SaveManager::AddCoins(7);
    EXPECT_FALSE(engine::Prefs::encrypted().flush());
    step();
    EXPECT_TRUE(strip()->activeSelf());
    testdata::FullDisk::full = false;
    run(SavingNotice::kRetrySeconds + 0.5f);
    EXPECT_TRUE(engine::Prefs::saving());
    EXPECT_FALSE(strip()->activeSelf());
    engine::Prefs::close();
    EXPECT_EQ(storedCoins(), coinsBefore + paid + 12);
}

// The strip in a race, at a phone's and a desktop's size: it keeps below every control the race
// screen lays out and every widget that takes taps, so no thumb target is covered.
TEST_F(SavingDuringPlay, InARaceTheStripCoversNoControl) {
    startPlayer();
    buildRaceWithResults();
    testdata::FullDisk::full = true;
    SaveManager::AddCoins(1);
    EXPECT_FALSE(engine::Prefs::encrypted().flush());
    auto* layout = engine::GameObject::find("MenuCanvas")->getComponent<RaceScreenLayout>();
    ASSERT_NE(layout, nullptr);
    notice()->keepClearOf(layout);
    struct Box {
        float x0, y0, x1, y1;  // screen pixels, y down
    };
    auto boxOf = [](engine::ui::RectTransform* rt) {
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (auto& c : rt->screenCorners()) {
            b.x0 = std::min(b.x0, c.x), b.y0 = std::min(b.y0, c.y);
            b.x1 = std::max(b.x1, c.x), b.y1 = std::max(b.y1, c.y);
        }
        return b;
    };
    for (auto size : {engine::vec2(1280, 720), engine::vec2(2340, 1080)}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        engine::Screen::setSize(int(size.x), int(size.y));
        step(2);
        ASSERT_TRUE(strip()->activeInHierarchy());
        const Box s = boxOf(strip()->getComponent<engine::ui::RectTransform>());
        EXPECT_NEAR(s.y1, size.y, 0.5f) << "along the bottom edge";
        EXPECT_GT(s.y1 - s.y0, 10.0f) << "tall enough to read";
        std::vector<engine::ui::RectTransform*> controls(layout->items.begin(), layout->items.end());
        for (auto* sel : engine::GameObject::findObjectsOfType<engine::ui::Selectable>())
            if (sel->gameObject().activeInHierarchy() && sel->isInteractable())
                controls.push_back(sel->getComponent<engine::ui::RectTransform>());
        int checked = 0;
        for (auto* rt : controls) {
            if (!rt || !rt->gameObject().activeInHierarchy()) continue;
            const Box c = boxOf(rt);
            ++checked;
            EXPECT_FALSE(c.x0 < s.x1 && s.x0 < c.x1 && c.y0 < s.y1 && s.y0 < c.y1)
                << rt->gameObject().name << " under the strip: its bottom at " << c.y1
                << ", the strip's top at " << s.y0;
        }
        EXPECT_GE(checked, 6) << "the arrows, pedals, nitro and speedometer at least";
    }
}

}  // namespace
