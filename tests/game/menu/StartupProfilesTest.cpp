// A new player, a returning player after an update that adds a world and a car, and a player at
// level 20 with every star: each starts up into the menu without an error, with the right locks
// and notices. The profiles are made by playing the start-up once and then editing the store.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/data/CarRecords.h"
#include "game/data/GameProgress.h"
#include "game/data/GooglePlayManager.h"
#include "game/data/SaveManager.h"
#include "game/data/WorldRecords.h"
#include "game/menu/MenuPopups.h"
#include "game/menu/MenuScenes.h"
#include "game/menu/SwitchScreens.h"
#include "game/menu/TrackManager.h"
#include "game/menu/WorldManager.h"
#include "game/progression/ProgressionSetup.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

class StartupProfiles : public testsupport::EngineTest {
  protected:
    std::string dir;
    game::SwitchScreens* screens = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        char tmpl[] = "/tmp/gaterush-startup-XXXXXX";
        dir = mkdtemp(tmpl);
        engine::Application::setPersistentDataPath(dir);
        engine::Application::setContentPath(GATERUSH_CONTENT_DIR);
    }
    void TearDown() override {
        engine::Prefs::close();
        EngineTest::TearDown();
        engine::Application::setVersion("0.1.0");
        std::filesystem::remove_all(dir);
    }

    // One run of the game up to the interactive menu.
    void start(const std::string& version) {
        engine::Prefs::flushAll();  // the game ends as the platform ends it: the stores written
        engine::Prefs::close();
        engine::Engine::reset();  // also forgets the data folder: set it again
        engine::Application::setPersistentDataPath(dir);
        engine::Application::setContentPath(GATERUSH_CONTENT_DIR);
        logLines.clear();
        engine::Application::setVersion(version);
        ASSERT_TRUE(game::startPlayerData(GATERUSH_CONTENT_DIR, ""));
        game::menu::registerMenuScenes();
        engine::SceneManager::loadScene("Startup");
        screens = nullptr;
        for (int i = 0; i < 30 && !(screens && screens->started()); ++i) {
            step();
            screens = GameObject::findObjectOfType<game::SwitchScreens>();
        }
        ASSERT_NE(screens, nullptr);
        for (auto& l : logLines) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
    }
    bool active(const std::string& path) {
        auto* go = GameObject::find(path);
        return go != nullptr;
    }
    std::string text(const std::string& path) {
        auto* go = GameObject::find(path);
        auto* t = go ? go->getComponentInChildren<engine::ui::Text>() : nullptr;
        return t ? t->text : "(none)";
    }
    // Rewrites the stored profile (as an older version or a long career would have left it).
    template <class F>
    void editProfile(F&& edit) {
        auto& data = game::GameProgress::Instance()->Data();
        edit(data);
        game::GameProgress::Instance()->SaveToDisk();
        engine::Prefs::flushAll();
    }
};

TEST_F(StartupProfiles, NewPlayer) {
    start("0.1.0");
    EXPECT_EQ(text("MenuCanvas/MainMenu/TotalStars"), "0 / 234");
    EXPECT_FALSE(active("MenuCanvas/PopUpOldUser"));
    EXPECT_FALSE(active("MenuCanvas/WhatsNew"));
    EXPECT_TRUE(active("MenuCanvas/MainMenu/PlayButton/New"));  // the first world is open and unseen
    auto* wm = screens->worldManager;
    wm->GoToWorld(1);
    EXPECT_TRUE(wm->lockPanel->activeSelf());
    EXPECT_EQ(wm->lockProgressText->text, "stars 0/12");
    wm->GoToWorld(0);
    wm->OnTrackButtonClicked(0);
    ASSERT_GE(screens->trackManager->locks.size(), 3u);
    EXPECT_FALSE(screens->trackManager->locks[0].locked);
    EXPECT_TRUE(screens->trackManager->locks[1].locked);
    EXPECT_TRUE(screens->trackManager->locks[2].locked);

    // the track page's board: signed out it offers the sign-in, which brings the rank
    using State = game::TrackManager::LeaderBoardState;
    auto* tm = screens->trackManager;
    step(3);
    EXPECT_EQ(tm->leaderBoardActiveState, State::LoggedIn);  // signed in at start-up, no time yet
    EXPECT_EQ(tm->leaderboardRankText->text, "#-");
    game::GooglePlayManager::Instance()->SignOut();
    wm->OnTrackButtonClicked(0);
    EXPECT_EQ(tm->leaderBoardActiveState, State::NotLoggedIn);
    EXPECT_EQ(tm->activeTrackLeaderboardId, "lb_racepark_1");
    tm->ShowTrackTimeLeaderboard();
    EXPECT_EQ(tm->leaderBoardActiveState, State::Loading);
    step(3);
    EXPECT_EQ(tm->leaderBoardActiveState, State::LoggedIn);
}

TEST_F(StartupProfiles, ReturningPlayerAfterAnUpdateWithAWorldAndACar) {
    start("0.0.9");
    std::string lastWorld, lastCar;
    editProfile([&](game::GameData& d) {
        auto worlds = game::AllWorldsClassForJson::fromJson(*d.WorldJson());
        worlds.wrlds.pop_back();
        worlds.wrlds[0].trcks[0].gmtyps[0].st = 2;
        d.setWorldJson(worlds.toJson());
        auto cars = game::CarsAllData::fromJson(*d.CarJson());
        lastCar = cars.cars.back().name;
        cars.cars.pop_back();
        d.setCarJson(cars.toJson());
        d.setTotalCoin(1000);
    });
    game::SaveManager::SetOldUser(1);
    start("0.1.0");
    ASSERT_TRUE(active("MenuCanvas/WhatsNew"));
    const std::string news = text("MenuCanvas/WhatsNew/Panel/Text");
    EXPECT_NE(news.find("New world: "), std::string::npos) << news;
    EXPECT_NE(news.find("New car: " + lastCar), std::string::npos) << news;
    EXPECT_EQ(game::SaveManager::GetCarJsonData().cars.size(), 10u);
    EXPECT_EQ(text("MenuCanvas/MainMenu/TotalStars"), "2 / 234");  // earlier results kept
    ASSERT_TRUE(active("MenuCanvas/PopUpOldUser"));
    GameObject::find("MenuCanvas")->getComponent<game::PopUpOldUser>()->AddOldUserCredits();
    EXPECT_EQ(game::SaveManager::GetTotalCoin(), 36000);
    EXPECT_FALSE(active("MenuCanvas/PopUpOldUser"));
    // the gift and the news come once
    start("0.1.0");
    EXPECT_FALSE(active("MenuCanvas/PopUpOldUser"));
    EXPECT_FALSE(active("MenuCanvas/WhatsNew"));
    EXPECT_EQ(game::SaveManager::GetTotalCoin(), 36000);
}

TEST_F(StartupProfiles, LevelTwentyWithEveryStar) {
    start("0.1.0");
    editProfile([](game::GameData& d) {
        auto worlds = game::AllWorldsClassForJson::fromJson(*d.WorldJson());
        for (auto& w : worlds.wrlds)
            for (auto& t : w.trcks)
                for (auto& g : t.gmtyps) g.st = 3;
        d.setWorldJson(worlds.toJson());
        d.setPilotLevel(20);
    });
    start("0.1.0");
    const int all = game::SaveManager::GetTotalStarsWithChallenging();
    EXPECT_EQ(game::SaveManager::GetEarnedStars(), all);
    EXPECT_NE(game::SaveManager::GetChallengingUnlockState(), 0);
    EXPECT_EQ(text("MenuCanvas/MainMenu/TotalStars"), std::to_string(all) + " / " + std::to_string(all));
    EXPECT_EQ(text("MenuCanvas/Level"), "LEVEL 20");
    // the worlds and the Challenging races opened together: the Challenging notice stays on top,
    // and its button leads to the first track's Challenging races
    ASSERT_TRUE(active("MenuCanvas/NewCarAndMapPopUp"));
    EXPECT_EQ(text("MenuCanvas/NewCarAndMapPopUp/Panel/Message"), "CHALLENGING RACES");
    EXPECT_EQ(text("MenuCanvas/NewCarAndMapPopUp/Panel/GoTo"), "GO TO RACE");
    GameObject::find("MenuCanvas/NewCarAndMapPopUp/Panel/GoTo")->getComponent<engine::ui::Button>()->click();
    EXPECT_FALSE(active("MenuCanvas/NewCarAndMapPopUp"));
    EXPECT_TRUE(active("MenuCanvas/SelectTrackScreen"));
    EXPECT_EQ(text("MenuCanvas/SelectTrackScreen/TrackName"), "Race Park 1");
    EXPECT_EQ(screens->activeScreenState, game::SwitchScreens::ScreenState::Map);
    EXPECT_EQ(game::SaveManager::GetChallengingUnlockState(), 2);
    auto* wm = screens->worldManager;
    for (int w = 0; w < static_cast<int>(wm->worldContainer.size()); ++w) {
        wm->GoToWorld(w);
        EXPECT_FALSE(wm->lockPanel->activeSelf()) << "world " << w;
        for (int t = 0; t < static_cast<int>(wm->worldContainer[w].trackContainer.size()); ++t) {
            wm->OnTrackButtonClicked(t);
            for (auto& lock : screens->trackManager->locks) EXPECT_FALSE(lock.locked) << "world " << w;
        }
    }
}

TEST_F(StartupProfiles, StarsThatOpenAWorldAnnounceItOnceAndGoToMapShowsIt) {
    start("0.1.0");
    EXPECT_FALSE(active("MenuCanvas/NewCarAndMapPopUp"));  // the first world is open from the start
    editProfile([](game::GameData& d) {
        auto worlds = game::AllWorldsClassForJson::fromJson(*d.WorldJson());
        for (auto& g : worlds.wrlds[0].trcks[0].gmtyps) g.st = 3;  // 27 stars: Lake Shore (12) opens
        d.setWorldJson(worlds.toJson());
    });
    start("0.1.0");
    ASSERT_TRUE(active("MenuCanvas/NewCarAndMapPopUp"));
    EXPECT_EQ(text("MenuCanvas/NewCarAndMapPopUp/Panel/Message"), "1 NEW MAP");
    EXPECT_EQ(text("MenuCanvas/NewCarAndMapPopUp/Panel/GoTo"), "GO TO MAP");
    GameObject::find("MenuCanvas/NewCarAndMapPopUp/Panel/GoTo")->getComponent<engine::ui::Button>()->click();
    EXPECT_FALSE(active("MenuCanvas/NewCarAndMapPopUp"));
    EXPECT_TRUE(active("MenuCanvas/SelectMapScreen"));
    EXPECT_EQ(screens->worldManager->activeWorldIndex, 1);
    EXPECT_FALSE(screens->worldManager->lockPanel->activeSelf());
    EXPECT_TRUE(active("MenuCanvas/SelectMapScreen/TrackButtons/Track0"));
    // viewed: the next start announces nothing and marks nothing new
    start("0.1.0");
    EXPECT_FALSE(active("MenuCanvas/NewCarAndMapPopUp"));
    EXPECT_EQ(game::SaveManager::GetUnseenMapJsonData().mapList[1].isMapSeen, 2);
}

}  // namespace
