#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "ResultsTestScene.h"
#include "engine/core/Log.h"
#include "game/progression/RaceEarnings.h"

using namespace game;

namespace {

// What the child had on the device after a results save, and what that race paid.
struct Saved {
    int races, coins, xp, level, earned;
};

class ResultsCrashTest : public resultstest::ResultsSceneTest {
  protected:
    // The child: loads the profile, then races and lets the results save, again and again,
    // reporting each profile whose save reached the device.
    [[noreturn]] void raceForever(int reportFd) {
        engine::Log::setMinimumLevel(engine::LogLevel::Error);
        engine::Log::setSink([](engine::LogLevel, std::string_view) {});
        startPlayer();
        buildRaceWithResults();
        timeLeft(5);
        race.screens->ShowGameOverPanel();
        // the race once; then its results again and again, so most of the child's time is the save
        for (int n = 1; n < 1'000'000; ++n) {
            auto* go = engine::GameObject::create("Results " + std::to_string(n));
            auto* results = go->addComponent<GameOverManager>();
            results->BeginGameOverProcess(true);
            for (int i = 0; i < 5 && !results->progress.profileWritten; ++i) step();
            if (!results->progress.profileFlushed) _exit(3);
            Saved s{n, SaveManager::GetTotalCoin(), SaveManager::GetXP(), SaveManager::GetLevel(),
                    results->progress.earnings.totalEarnedCoins};
            if (::write(reportFd, &s, sizeof s) != sizeof s) _exit(4);
            engine::destroy(go);
        }
        _exit(0);
    }
};

TEST_F(ResultsCrashTest, KilledDuringTheResultsSaveKeepsTheEarningsOrTheEarlierProfile) {
    int kills = 250;
    if (const char* k = std::getenv("GATERUSH_CRASH_KILLS")) kills = std::atoi(k);
    std::mt19937 rng(20261224);
    // kills land anywhere in a results save: its length is measured on this machine, this run
    // (a loaded disk makes it several times longer)
    std::uniform_int_distribution<int> delayUs(0, 40000);
    Saved last{0, 0, 1, 1, 0};  // the new player's profile
    // What a race pays once its stars are held: finish 7000, finish time 3200, no crash 2200. The
    // child reads the stars held when its car comes, so the first child (a new player) is paid the
    // NEW STARS on every one of its races, each later child this.
    const int raceCoins = RaceEarnings::From(12400, {}).totalEarnedCoins;
    int killsAfterSaves = 0, reports = 0;
    int savedBeforeReport = 0;  // kills between a save's commit and its report
    int keptEarlier = 0;        // kills before the next save's commit
    engine::Prefs::close();
    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            raceForever(fds[1]);
        }
        ::close(fds[1]);
        Saved s{};
        bool saved = false;
        // wait for a first save, then kill at a random moment of the next ones
        if (::read(fds[0], &s, sizeof s) == sizeof s) {
            saved = true;
            ++reports;
            if (round == 0)
                ASSERT_EQ(s.coins, s.earned) << "the new player's first race";
            else
                ASSERT_EQ(s.earned, raceCoins) << "round " << round << ": a race with its stars held";
            last = s;
        }
        if (round == 0) {
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < 5 && ::read(fds[0], &s, sizeof s) == sizeof s; ++i) ++reports, last = s;
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 5;
            std::printf("a results save takes %.2f ms\n", ms);
            delayUs = std::uniform_int_distribution<int>(0, static_cast<int>(ms * 1200));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the racing child stopped by itself, status " << status;
        while (::read(fds[0], &s, sizeof s) == sizeof s) {
            ++reports;
            last = s;
        }
        ::close(fds[0]);
        killsAfterSaves += saved;

        // what the next start finds: the last reported profile, or that one and one more race
        auto& enc = engine::Prefs::encrypted();
        ASSERT_TRUE(enc.unreadableKeys().empty()) << "round " << round;
        ASSERT_TRUE(enc.hasKey(GameProgress::kKey)) << "round " << round << ": the profile vanished";
        GameData d = GameData::fromJson(enc.getString(GameProgress::kKey));
        if (d.TotalCoin() == last.coins) {
            ++keptEarlier;
            EXPECT_EQ(d.XP(), last.xp) << "round " << round;
            EXPECT_EQ(d.PilotLevel(), last.level) << "round " << round;
        } else {
            // one more race than reported, committed before the kill: it paid what the last one did
            ASSERT_EQ(d.TotalCoin(), last.coins + last.earned)
                << "round " << round << ": the earnings of a race were lost or half written (" << last.races
                << " races reported, the last with " << last.coins << " coins)";
            if (last.level < LevelSystem::kTopLevel || last.xp < LevelSystem::MaxXPForLevel(last.level)) {
                EXPECT_NE(std::make_pair(d.XP(), d.PilotLevel()), std::make_pair(last.xp, last.level))
                    << "round " << round << ": coins were saved without the race's XP";
            }
            last = {last.races + 1, d.TotalCoin(), d.XP(), d.PilotLevel(), last.earned};
            ++savedBeforeReport;
        }
        auto records = AllWorldsClassForJson::fromJson(*d.WorldJson());
        EXPECT_EQ(records.wrlds[0].trcks[0].gmtyps[0].st, 3) << "round " << round;
        ASSERT_NO_THROW(CarsAllData::fromJson(*d.CarJson()));
        for (int v = 1; v <= GameProgress::kKeptVersions; ++v) {
            const std::string key = std::string(GameProgress::kKey) + "." + std::to_string(v);
            if (enc.hasKey(key)) ASSERT_NO_THROW(GameData::fromJson(enc.getString(key))) << key;
        }
        EXPECT_EQ(enc.getInt("EarnedStars"), 3) << "round " << round;
        engine::Prefs::close();
    }
    std::printf(
        "%d kills, %d after a results save; %d saves reported; %d kills kept the earlier profile, %d "
        "came after a commit\n",
        kills, killsAfterSaves, reports, keptEarlier, savedBeforeReport);
    EXPECT_EQ(killsAfterSaves, kills);
    // kills fell before a save's commit too (after it they are rarer on a disk without syncs)
    EXPECT_GT(keptEarlier, 0);
}

}  // namespace
