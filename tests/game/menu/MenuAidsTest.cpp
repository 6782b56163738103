// The small aids round the main menu on a started game: the pilot panel with the services'
// picture, the store page, the quests click, the update notice, the developer handlers and the
// scrolling track list's intro.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Texture.h"
#include "engine/services/UrlOpener.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFactory.h"
#include "game/core/EventManager.h"
#include "game/core/Settings.h"
#include "game/data/GameProgress.h"
#include "game/data/GooglePlayManager.h"
#include "game/garage/GarageManager.h"
#include "game/menu/MainMenuEvents.h"
#include "game/menu/MenuAids.h"
#include "game/menu/MenuScenes.h"
#include "game/menu/ScrollBarEffect.h"
#include "game/menu/SwitchScreens.h"
#include "game/menu/UpdateYourGame.h"
#include "game/menu/UserInfoPanelManager.h"
#include "game/progression/LevelSystem.h"
#include "game/progression/ProgressionSetup.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::services::UrlOpener;

// Runs the real menu from the Startup scene and checks the helpers around it, mostly through the
// objects they show or hide. SetUp only makes a profile directory; a test calls start() itself, so
// it can set an environment variable or the developer override before the menu is built. start()
// steps frames until SwitchScreens has started, and tests then call its methods or invoke buttons
// and look objects up with at() and text(). The picture cut and the scroll bar are tested without
// the menu, on objects of their own.
class MenuAids : public testsupport::EngineTest {
  protected:
    std::string dir;
    game::SwitchScreens* screens = nullptr;
    int clicks = 0;

    void SetUp() override {
        EngineTest::SetUp();
        char tmpl[] = "/tmp/gaterush-menuaids-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override {
        engine::Prefs::close();
        EngineTest::TearDown();
        // The variable belongs to the whole process and would otherwise reach the tests that run
        // after this one.
        unsetenv("GATERUSH_SETTING__store__latestVersion");
        std::filesystem::remove_all(dir);
    }
    // A new player's run up to the interactive menu, signed in by the start-up.
    void start() {
        engine::Application::setPersistentDataPath(dir);
        engine::Application::setContentPath(GATERUSH_CONTENT_DIR);
        ASSERT_TRUE(game::startPlayerData(GATERUSH_CONTENT_DIR, ""));
        game::menu::registerMenuScenes();
        engine::SceneManager::loadScene("Startup");
        // Startup leads on to the menu over several frames, so SwitchScreens is looked up again
        // after each one. The limit of 30 turns a stuck start-up into a failed assertion instead
        // of an endless loop.
        for (int i = 0; i < 30 && !(screens && screens->started()); ++i) {
            step();
            screens = GameObject::findObjectOfType<game::SwitchScreens>();
        }
        ASSERT_NE(screens, nullptr);
        step(3);
        // Hooked up only now, so clicks counts what the test does and no sound from the start-up.
        game::GarageManager::clickSound() = [this] { ++clicks; };
    }
    // The object at a path, inactive ones included (null when there is none).
    GameObject* at(const std::string& path) {
        // The first name is found as a scene object and the rest as a path below it:
        // "MenuCanvas/UserInfoPanel/LoggedInPanel" splits into "MenuCanvas" and
        // "UserInfoPanel/LoggedInPanel". A path without a slash gives the root itself.
        const auto slash = path.find('/');
        auto* root = GameObject::find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        auto* t = root->transform().find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
    }
    // A missing object, or one without a Text, gives "(none)", so a wrong path shows up as a
    // failed comparison and not as a null dereference.
    std::string text(const std::string& path) {
        auto* go = at(path);
        auto* t = go ? go->getComponent<engine::ui::Text>() : nullptr;
        return t ? t->text : "(none)";
    }
};

TEST_F(MenuAids, PilotPanelShowsTheServicesPlayerAndFollowsTheSignIn) {
    start();
    auto* gp = game::GooglePlayManager::Instance();
    ASSERT_TRUE(gp && gp->Authenticated()) << "the start-up signs in once";
    // The value is in seconds: 125 minutes make the 2 hours 5 minutes checked below.
    game::GameProgress::Instance()->Data().timeAdjust = 125 * 60;
    screens->ShowUserInfoPanel();
    step();
    const std::string panel = "MenuCanvas/UserInfoPanel/LoggedInPanel/";
    EXPECT_TRUE(at("MenuCanvas/UserInfoPanel/LoggedInPanel")->activeSelf());
    EXPECT_FALSE(at("MenuCanvas/UserInfoPanel/NotLoggedInPanel")->activeSelf());
    EXPECT_EQ(text(panel + "Username"), "You");
    EXPECT_EQ(text(panel + "Level"), "Level 1");
    EXPECT_EQ(text(panel + "XP"), "1/1000 XP");
    EXPECT_EQ(text(panel + "PlayTime"), "2 hours 5 minutes");
    auto* picture = at(panel + "ProfilePicture")->getComponent<engine::ui::Image>();
    EXPECT_EQ(picture->sprite, game::UserInfoPanelManager::kProfileSprite);
    auto shown = engine::TextureStore::get(picture->sprite);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width, 96);
    EXPECT_EQ(shown->rgba, engine::TextureStore::get(gp->profilePicture)->rgba);
    EXPECT_TRUE(logged("profile picture width= 96"));

    // signing out from the panel turns it over at once; closed and opened again, signing in
    // shows the signed-in view as soon as the service answers
    auto* manager = at("MenuCanvas/UserInfoPanel")->getComponent<game::UserInfoPanelManager>();
    // LoginLogout is a toggle. This call signs the player out and the panel turns over without a
    // frame in between. The second one only asks for a sign-in, so the loop below waits for the
    // answer, and one more frame passes before the panel is read.
    manager->LoginLogout();
    EXPECT_FALSE(at("MenuCanvas/UserInfoPanel/LoggedInPanel")->activeSelf());
    EXPECT_TRUE(at("MenuCanvas/UserInfoPanel/NotLoggedInPanel")->activeSelf());
    screens->ClosePanelsFromUI();
    screens->ShowUserInfoPanel();
    manager->LoginLogout();
    for (int i = 0; i < 10 && !gp->Authenticated(); ++i) step();
    step();
    EXPECT_TRUE(at("MenuCanvas/UserInfoPanel/LoggedInPanel")->activeSelf());
    EXPECT_EQ(picture->sprite, game::UserInfoPanelManager::kProfileSprite);

    // a service without a picture: the empty picture
    gp->profilePicture.clear();
    manager->SetMyInfo();
    EXPECT_EQ(picture->sprite, game::UserInfoPanelManager::kEmptyProfileSprite);
    EXPECT_TRUE(engine::TextureStore::get(game::UserInfoPanelManager::kEmptyProfileSprite));
}

TEST_F(MenuAids, ProfileSquareIsCutFromTheLowerLeftCorner) {
    auto pic = std::make_shared<engine::Image>();
    pic->width = 128;
    pic->height = 100;
    pic->rgba.resize(128 * 100 * 4);
    // Red holds the column and green the row, so a pixel of the square tells where in the source
    // it came from. Both sizes fit in a byte.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 128; ++x) {
            auto* p = &pic->rgba[(static_cast<std::size_t>(y) * 128 + x) * 4];
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
        }
    engine::TextureStore::put("pic", pic);
    ASSERT_TRUE(game::menu::cutProfileSquare("pic", 96, "square"));
    auto sq = engine::TextureStore::get("square");
    ASSERT_EQ(sq->width, 96);
    EXPECT_EQ(sq->rgba[0], 0) << "left column";
    // Row 0 is the top of the picture, so a square in the lower corner skips 100 - 96 = 4 rows,
    // and its last row is 4 + 95 = 99.
    EXPECT_EQ(sq->rgba[1], 4) << "top row of the square is row 4 of 100";
    EXPECT_EQ(sq->rgba[(95u * 96 + 95) * 4 + 1], 99) << "down to the bottom row";
    // a picture smaller than the square gives what it has; none gives nothing
    pic->width = pic->height = 40;
    pic->rgba.resize(40 * 40 * 4);
    // The store holds this same shared image, so the new size counts without another put. The side
    // of the square is limited by the picture: 40 and not 96.
    ASSERT_TRUE(game::menu::cutProfileSquare("pic", 96, "square"));
    EXPECT_EQ(engine::TextureStore::get("square")->width, 40);
    EXPECT_FALSE(game::menu::cutProfileSquare("missing", 96, "square2"));
    EXPECT_FALSE(engine::TextureStore::get("square2"));
}

TEST_F(MenuAids, RateOpensTheStorePageAndQuestsOnlyClick) {
    start();
    screens->ShowQuests();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(UrlOpener::requestCount(), 0);
    screens->rateApp();
    EXPECT_EQ(clicks, 2) << "one click for the rating";
    EXPECT_EQ(UrlOpener::lastRequest(), game::Settings::text(game::GarageManager::kStorePageSetting));
    EXPECT_EQ(UrlOpener::lastRequest().rfind("https://", 0), 0u);
    EXPECT_EQ(UrlOpener::requestCount(), 1);
    // the services' own screens open over the menu
    screens->ShowAchievements();
    EXPECT_TRUE(at("GameServicesUI/Achievements"));
    screens->ShowLeaderboard();
    step();
    EXPECT_TRUE(at("GameServicesUI/Leaderboards"));
    EXPECT_EQ(clicks, 4);
}

TEST_F(MenuAids, UpdateNoticeShowsOnlyWhenTheStoreHasAnotherVersion) {
    const struct {
        const char* app;
        const char* store;
        bool shown;
    } cases[] = {{"1.1", "", false}, {"1.1", "1.1", false}, {"1.1", "1.2", true}, {"1.2", "1.1", true}};
    // The check is for a difference and not for a newer number: app 1.2 against store 1.1 still
    // shows the notice. An empty store version keeps it hidden.
    for (auto& c : cases)
        EXPECT_EQ(game::UpdateYourGame::storeHasAnotherVersion(c.app, c.store), c.shown)
            << c.app << " " << c.store;
    start();
    EXPECT_FALSE(at("MenuCanvas/UpdateYourGamePanel")->activeSelf())
        << "the shipped setting names no version";
    at("MenuCanvas")->getComponent<game::UpdateYourGame>()->ShowUpdateYourGamePanel();
    EXPECT_TRUE(at("MenuCanvas/UpdateYourGamePanel")->activeSelf());
}

TEST_F(MenuAids, UpdateNoticeGreetsAPlayerOfAnOlderBuild) {
    // Set before start(), because the menu decides on the notice while it comes up. 99.0 only has
    // to differ from the version of the app.
    setenv("GATERUSH_SETTING__store__latestVersion", "99.0", 1);
    start();
    ASSERT_TRUE(at("MenuCanvas/UpdateYourGamePanel")->activeSelf());
    // UPDATE opens the store page, LATER closes the notice
    at("MenuCanvas/UpdateYourGamePanel/Panel/Update")->getComponent<engine::ui::Button>()->onClick.invoke();
    EXPECT_EQ(UrlOpener::requestCount(), 1);
    at("MenuCanvas/UpdateYourGamePanel/Panel/Later")->getComponent<engine::ui::Button>()->onClick.invoke();
    EXPECT_FALSE(at("MenuCanvas/UpdateYourGamePanel")->activeSelf());
}

TEST_F(MenuAids, ScrollBarIntroEasesFromTheEndToTheStartOnce) {
    // the curve: each frame keeps 1 - 2 dt of the way left, finished below 0.01
    float v = 1;
    int frames = 0;
    while (v >= 0.01f) {
        const float next = game::ScrollBarEffect::step(v, 1.0f / 60);
        // At 60 frames a second the factor is 1 - 2/60, about 0.9667. After 135 steps the value is
        // still about 0.0103, and step 136 takes it below 0.01.
        EXPECT_NEAR(next, v * (1 - 2.0f / 60), 1e-6f);
        v = next;
        ++frames;
    }
    EXPECT_EQ(frames, 136);
    // With dt = 1 the factor would be 1 - 2 = -1 and the value -0.5, so the step has to stop at 0
    // and not swing past the start.
    EXPECT_FLOAT_EQ(game::ScrollBarEffect::step(0.5f, 1.0f), 0) << "a long frame lands at once";

    // on a row of five tracks, wider than its view: the row starts at its far end and glides back
    auto* canvas = engine::ui::makeCanvas("Canvas");
    auto* row = &engine::ui::makeRect(canvas, "Row", {0, 0}, {1200, 200})->gameObject();
    for (int i = 0; i < 5; ++i)
        engine::ui::makeRect(row, "Item" + std::to_string(i), {(i - 2) * 390.0f, 0}, {360, 200});
    game::menu::makeScrollingRow(row, "RowView");
    auto* scroll = row->getComponent<engine::ui::ScrollRect>();
    step(1, 1.0f / 60);  // the row fits itself to its items and shows its bar
    auto* bar = GameObject::find("Canvas/RowViewBar");
    ASSERT_TRUE(bar && bar->activeSelf());
    EXPECT_FLOAT_EQ(row->getComponent<engine::ui::RectTransform>()->sizeDelta.x, 5 * 360 + 4 * 30);
    step(2, 1.0f / 60);
    auto* fx = bar->getComponent<game::ScrollBarEffect>();
    EXPECT_GT(scroll->horizontalNormalizedPosition(), 0.9f) << "starts at the far end";
    for (int i = 0; i < 200 && !fx->isScrollFinished; ++i) step(1, 1.0f / 60);
    EXPECT_TRUE(fx->isScrollFinished);
    step(1, 1.0f / 60);
    EXPECT_LT(scroll->horizontalNormalizedPosition(), 0.01f) << "and ends at the start";
    // three tracks fit: no bar
    engine::destroy(GameObject::find("Canvas/Row/Item0"));
    engine::destroy(GameObject::find("Canvas/Row/Item4"));
    // Three items need 3 x 360 + 2 x 30 = 1140, which fits the 1200 view, so the bar must go once
    // the row has refitted.
    step(2, 1.0f / 60);
    EXPECT_FALSE(bar->activeSelf());
}

TEST_F(MenuAids, DeveloperHandlersDoWhatTheirButtonsSay) {
    // The menu adds the developer button while it is built, so the override is set before each
    // start().
    game::menu::setDeveloperModeOverride(false);
    start();
    EXPECT_FALSE(at("MenuCanvas/MainMenu/DeveloperButton")) << "not outside developer mode";
    // A second run inside the same test: the profile is closed and the engine reset, but dir
    // stays, so the player data starts again from the same directory.
    engine::Prefs::close();
    engine::Engine::reset();
    // start() stops waiting as soon as screens reports that it has started, so a pointer left from
    // the first run would be read after its object is gone.
    screens = nullptr;
    game::menu::setDeveloperModeOverride(true);
    start();
    ASSERT_TRUE(at("MenuCanvas/MainMenu/DeveloperButton"));
    auto* events = at("MenuCanvas")->getComponent<game::MainMenuEvents>();
    ASSERT_TRUE(events);
    auto& data = game::GameProgress::Instance()->Data();
    const float adjust = data.timeAdjust;
    events->OnTimeAdjustPlus();
    events->OnTimeAdjustPlus();
    events->OnTimeAdjustMinus();
    // Two steps up and one down leave one step, 600 seconds.
    EXPECT_FLOAT_EQ(data.timeAdjust, adjust + 600);
    float flown = 0;
    game::EventManager::OnFlyTime_Quest.add(this, [&](float t) { flown = t; });
    events->OnRaceCompleteEvent();
    EXPECT_FLOAT_EQ(flown, 6);
    // the XP handler hands 5000 score XP and 2000 multiplier XP to the pilot-level component
    auto* lsGo = GameObject::create("LevelSystem");
    lsGo->tag = "LevelSystem";
    auto* ls = lsGo->addComponent<game::LevelSystem>();
    events->OnAddPilotXP(123);
    for (int i = 0; i < 600 && ls->isRingAnimationRunning; ++i) step();
    int score = 0, multiplier = 0;
    for (auto& s : ls->shownSegments) {
        if (s.circleType == game::CircleType::scoreXP) score += s.to - s.from;
        if (s.circleType == game::CircleType::multiplierXP) multiplier += s.to - s.from;
    }
    EXPECT_EQ(score, 5000);
    EXPECT_EQ(multiplier, 2000);
    // auto-save writes the profile once it has changed
    data.setDirty(true);
    const auto savedBefore = data.LastTotalPlayingTimeSinceLastSaveLoad();
    data.timeAdjust += 3600;
    events->OnAutoSave();
    EXPECT_GT(data.LastTotalPlayingTimeSinceLastSaveLoad().totalSeconds(), savedBefore.totalSeconds() + 3000)
        << "the save carried the play time over";
    // sign in/out and the services' screens
    auto* gp = game::GooglePlayManager::Instance();
    // OnSignIn is a toggle: the start-up has signed the player in, so this call signs out. The
    // next one starts a sign-in that may need some frames.
    events->OnSignIn();
    EXPECT_FALSE(gp->Authenticated());
    events->OnAchievements();
    EXPECT_FALSE(at("GameServicesUI")) << "achievements only when signed in";
    events->OnSignIn();
    for (int i = 0; i < 10 && !gp->Authenticated(); ++i) step();
    events->OnHighScores();
    EXPECT_TRUE(at("GameServicesUI/Leaderboards"));
}

}  // namespace
