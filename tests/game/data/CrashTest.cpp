#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "PlayerDataFixture.h"

using namespace game;
using engine::Prefs;

namespace {

class CrashTest : public testdata::PlayerDataTest {
  protected:
    // The saving child: starts the game, then saves coins and XP n, n+1, ... and flushes after
    // each pair, reporting every n whose flush returned.
    [[noreturn]] void saveForever(int reportFd) {
        engine::Log::setMinimumLevel(engine::LogLevel::Error);
        engine::Log::setSink([](engine::LogLevel, std::string_view) {});
        start();
        int n = SaveManager::GetTotalCoin();
        for (int i = 0; i < 1'000'000; ++i) {
            ++n;
            SaveManager::SaveCoin(n);
            SaveManager::SaveXP(n);
            if (!Prefs::flushAll()) _exit(3);
            if (::write(reportFd, &n, sizeof n) != sizeof n) _exit(4);
        }
        _exit(0);
    }
};

TEST_F(CrashTest, KilledWhileSavingTheStoreHoldsTheLastFlushedProfile) {
    int kills = 1000;
    if (const char* k = std::getenv("GATERUSH_CRASH_KILLS")) kills = std::atoi(k);
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delayUs(0, 2000);
    std::uniform_int_distribution<int> percent(0, 99);
    int lastFlushed = 0;  // highest n any child reported as flushed
    int roundsWithSaves = 0, wantedWhileSaving = 0;
    Prefs::close();
    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            saveForever(fds[1]);
        }
        ::close(fds[1]);
        int n = 0;
        bool saved = false;
        // Most kills land while saving (after the child's first flush, at a random moment); the
        // others while the game is still starting and opening the store.
        const bool whileSaving = percent(rng) >= 10;
        if (whileSaving && ::read(fds[0], &n, sizeof n) == sizeof n) {
            lastFlushed = std::max(lastFlushed, n);
            saved = true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself, status " << status;
        while (::read(fds[0], &n, sizeof n) == sizeof n) {
            lastFlushed = std::max(lastFlushed, n);
            saved = true;
        }
        roundsWithSaves += saved;
        wantedWhileSaving += whileSaving;
        ::close(fds[0]);

        // What the next start finds
        useDir();
        auto& enc = Prefs::encrypted();
        ASSERT_TRUE(enc.unreadableKeys().empty()) << "round " << round;
        if (!enc.hasKey(GameProgress::kKey)) {
            ASSERT_EQ(lastFlushed, 0) << "round " << round << ": the profile vanished";
            Prefs::close();
            continue;
        }
        GameData d = GameData::fromJson(enc.getString(GameProgress::kKey));
        // coins and XP were saved together: a half-written save would show them apart
        if (d.TotalCoin() > 0) {
            ASSERT_EQ(d.XP(), d.TotalCoin()) << "round " << round;
        }
        ASSERT_GE(d.TotalCoin(), lastFlushed) << "round " << round << ": a flushed save was lost";
        ASSERT_LE(d.TotalCoin(), lastFlushed + 1)
            << "round " << round;  // a commit may land just before its report
        ASSERT_NO_THROW(CarsAllData::fromJson(*d.CarJson()));
        ASSERT_NO_THROW(AllWorldsClassForJson::fromJson(*d.WorldJson()));
        for (int v = 1; v <= GameProgress::kKeptVersions; ++v) {
            const std::string key = std::string(GameProgress::kKey) + "." + std::to_string(v);
            if (enc.hasKey(key)) {
                ASSERT_NO_THROW(GameData::fromJson(enc.getString(key))) << key;
            }
        }
        lastFlushed = std::max(lastFlushed, d.TotalCoin());
        Prefs::close();
    }
    std::printf("%d kills; %d after the child had flushed saves; last flushed save %d\n", kills,
                roundsWithSaves, lastFlushed);
    // the kills did land in the middle of saving, not only before the first one
    EXPECT_GE(roundsWithSaves, wantedWhileSaving);
    EXPECT_GT(wantedWhileSaving, kills / 2);
}

}  // namespace
