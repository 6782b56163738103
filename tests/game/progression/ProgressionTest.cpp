/*
 * Checks the player's XP, level and coin rules against a live profile kept in a temporary folder.
 * The fixture builds the profile objects once and keeps them through scene loads, so a test can
 * set values directly in the profile data and read them back through SaveManager. The XP test
 * feeds race rewards to a LevelSystem and compares the pieces it returns. The coin tests put a
 * CoinManager in a menu scene and follow the balance to the stored profile and to the text in the
 * top bar.
 */
#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/data/GameProgress.h"
#include "game/data/SaveManager.h"
#include "game/progression/CoinManager.h"
#include "game/progression/LevelSystem.h"
#include "tests/support/EngineFixture.h"

using namespace game;

namespace {

// A live profile without the design data: XP, level and coins are all these rules need.
class ProgressionTest : public testsupport::EngineTest {
  protected:
    std::string dir;
    GameProgress* progress = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp writes the chosen name over the X characters, so the template has to be a
        // writable array.
        char tmpl[] = "/tmp/gaterush-prog-XXXXXX";
        dir = mkdtemp(tmpl);
        engine::Application::setPersistentDataPath(dir);
        // The profile object must outlive this scene: the coin tests load another one and still
        // use progress.
        loadScene("Startup", [this](engine::Scene&) {
            auto* g = engine::GameObject::create("GoogleSaveManager");
            g->addComponent<SaveManager>();
            progress = g->addComponent<GameProgress>();
            engine::dontDestroyOnLoad(g);
        });
    }
    // The stores are closed before the folder that holds them is deleted.
    void TearDown() override {
        engine::Prefs::close();
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    void profileAt(int level, int xp) {
        progress->Data().setPilotLevel(level);
        progress->Data().setXP(xp);
    }
};

// One expected piece of a source's XP. Both ends count from the start of the given level, so a
// piece that fills a level ends at that level's maximum and the next begins at 0.
struct Seg {
    int from, to, level;
    CircleType type;
};

// Sources are cut in order, each going on where the one before stopped. From 900 in level 1
// (maximum 1000), 250 gives 900 to 1000 and then 0 to 150 in level 2, and the next 25 gives 150 to
// 175. Filling a level exactly still adds an empty 0 to 0 piece in the next level. At level 20 the
// XP beyond 55500 is dropped and no level-up is reported.
TEST_F(ProgressionTest, XPIsCutIntoLevelSegments) {
    const auto S = CircleType::scoreXP, M = CircleType::multiplierXP;
    struct Case {
        const char* what;
        int level, xp;
        std::vector<XPCircleAttribute> sources;
        std::vector<std::vector<Seg>> segments;
        int levelUps;
    } cases[] = {
        {"worked example",
         1,
         900,
         {{S, 250}, {M, 25}},
         {{{900, 1000, 1, S}, {0, 150, 2, S}}, {{150, 175, 2, M}}},
         1},
        {"exactly full", 1, 0, {{S, 1000}}, {{{0, 1000, 1, S}, {0, 0, 2, S}}}, 1},
        {"two level-ups at once", 2, 0, {{S, 6000}}, {{{0, 1200, 2, S}, {0, 4500, 3, S}, {0, 300, 4, S}}}, 2},
        {"capped at the top", 20, 55000, {{S, 2000}}, {{{55000, 55500, 20, S}}}, 0},
        {"full top level",
         20,
         55500,
         {{S, 10}, {M, 0}},
         {{{55500, 55500, 20, S}}, {{55500, 55500, 20, M}}},
         0},
        {"a new profile", 1, 1, {{S, 100}}, {{{1, 101, 1, S}}}, 0},
        {"both sources in level 2",
         1,
         950,
         {{S, 100}, {M, 100}},
         {{{950, 1000, 1, S}, {0, 50, 2, S}}, {{50, 150, 2, M}}},
         1},
        {"no sources", 5, 10, {}, {}, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        profileAt(c.level, c.xp);
        // The flag lives in the profile all cases share, so a level-up from the case before has to
        // be cleared.
        SaveManager::SetNewLevelUp(0);
        std::vector<int> reported;
        LevelSystem::levelUpAnalytics() = [&](int l) { reported.push_back(l); };
        LevelSystem ls;
        auto out = ls.DealWithGameOverXP(c.sources);
        ASSERT_EQ(out.size(), c.segments.size());
        for (std::size_t n = 0; n < c.segments.size(); ++n) {
            ASSERT_EQ(out[static_cast<int>(n)].size(), c.segments[n].size()) << "source " << n;
            for (std::size_t k = 0; k < c.segments[n].size(); ++k) {
                const FromTo& f = out[static_cast<int>(n)][k];
                const Seg& e = c.segments[n][k];
                EXPECT_EQ(f.from, e.from);
                EXPECT_EQ(f.to, e.to);
                EXPECT_EQ(f.tempLevel, e.level);
                EXPECT_EQ(f.circleType, e.type);
            }
        }
        // The hook is called once per level gained, while the flag only tells whether there was
        // one: 6000 XP from level 2 gives two calls and a flag of 1.
        EXPECT_EQ(static_cast<int>(reported.size()), c.levelUps);
        EXPECT_EQ(SaveManager::GetNewLevelUp(), c.levelUps > 0);
        // the cut reads the profile and leaves it alone
        EXPECT_EQ(SaveManager::GetXP(), c.xp);
        EXPECT_EQ(SaveManager::GetLevel(), c.level);
    }
    LevelSystem ls;
    const int table[] = {1000,  1200,  4500,  7500,  10500, 13500, 16500, 19500, 22500, 25500,
                         28500, 31500, 34500, 37500, 40500, 43500, 46500, 49500, 52500, 55500};
    for (int level = 1; level <= 20; ++level) {
        ls.currentLevel = level;
        EXPECT_EQ(ls.GetMaxXPForCurrentLevel(), table[level - 1]) << level;
        EXPECT_EQ(ls.level_X_maxXpDict.at(level), table[level - 1]);
    }
}

TEST_F(ProgressionTest, CoinsAreEarnedSpentAndAfforded) {
    CoinManager* coins = nullptr;
    loadScene("MainMenu", [&](engine::Scene&) {
        auto* gm = engine::GameObject::create("GameManager");
        coins = gm->addComponent<CoinManager>();
    });
    EXPECT_EQ(CoinManager::Instance(), coins);
    EXPECT_EQ(CoinManager::GetStartingCoin(), 0);
    coins->AddCoins(500);
    EXPECT_EQ(SaveManager::GetTotalCoin(), 500);
    EXPECT_TRUE(coins->isItemBuyable(500));
    EXPECT_TRUE(coins->isCoinsSufficientToBuy(499));
    EXPECT_FALSE(coins->isItemBuyable(501));
    // Buy takes the price without checking the balance, so 500 less 800 leaves -300.
    coins->Buy(800);  // the caller should have asked first
    EXPECT_EQ(SaveManager::GetTotalCoin(), -300);
    // each change saves the profile
    EXPECT_EQ(GameData::fromJson(engine::Prefs::encrypted().getString(GameProgress::kKey)).TotalCoin(), -300);
}

TEST_F(ProgressionTest, TheTopBarCountsFromTheOldToTheNewBalanceOver31Frames) {
    progress->Data().setTotalCoin(1000);
    CoinManager* coins = nullptr;
    engine::ui::Text* bar = nullptr;
    loadScene("MainMenu", [&](engine::Scene&) {
        coins = engine::GameObject::create("GameManager")->addComponent<CoinManager>();
        // The manager stays while its first bar goes with the old scene, so after the next load it
        // has to find the new one by its place in the hierarchy.
        engine::dontDestroyOnLoad(&coins->gameObject());
        auto* canvas = engine::GameObject::create("MenuCanvas");
        auto* top = engine::GameObject::create("Top Menu", &canvas->transform());
        auto* left = engine::GameObject::create("Top Left Panel", &top->transform());
        bar = engine::GameObject::create("TotalCoin", &left->transform())->addComponent<engine::ui::Text>();
    });
    // a top bar in the manager's own scene is found and shows the balance
    step(40);
    EXPECT_EQ(coins->totalCoinText.get(), bar);
    EXPECT_EQ(bar->text, "1,000");
    loadScene("MainMenu", [&](engine::Scene&) {
        auto* canvas = engine::GameObject::create("MenuCanvas");
        auto* top = engine::GameObject::create("Top Menu", &canvas->transform());
        auto* left = engine::GameObject::create("Top Left Panel", &top->transform());
        bar = engine::GameObject::create("TotalCoin", &left->transform())->addComponent<engine::ui::Text>();
    });
    // after a scene load the bar shows the balance without counting
    step(40);
    EXPECT_EQ(bar->text, "1,000");
    coins->AddCoins(5000);
    // Starting with the figure already on screen, the list grows only when the text changes, so 31
    // entries are the old balance and 30 changes. A gap of 5000 is wide enough for every step to
    // show a new figure.
    std::vector<std::string> shown{bar->text};
    for (int i = 0; i < 40; ++i) {
        step(1);
        if (shown.back() != bar->text) shown.push_back(bar->text);
    }
    EXPECT_EQ(shown.front(), "1,000");
    EXPECT_EQ(shown.back(), "6,000");
    EXPECT_EQ(coins->oldCoin, 6000);
    EXPECT_EQ(shown.size(), 31u);  // one figure per frame, fixed steps

    for (auto [value, text] :
         std::vector<std::pair<int, const char*>>{{0, "00"}, {5, "05"}, {1000000, "1,000,000"}}) {
        progress->Data().setTotalCoin(value);
        // With the old balance equal to the new one there is nothing to count through, which
        // leaves only the format to check: at least two digits, and commas between thousands.
        coins->oldCoin = value;
        coins->setTotalCoinText();
        step(35);
        EXPECT_EQ(bar->text, text);
    }
}

}  // namespace
