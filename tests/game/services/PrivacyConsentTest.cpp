/*
 * Runs the consent flow against a local HTTP server that can answer well or fail in chosen ways.
 * The first request looks up the player's country; depending on the answer, panels ask for
 * agreement, the answer is stored and a record is posted. Tests start a run, step frames while the
 * network works in the background, tap the panels and read the stored state. Ending a run keeps
 * the stores on disk, so the next start can be checked for what it asks or sends again.
 */
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/net/CurlHttp.h"
#include "engine/net/Http.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/data/SaveManager.h"
#include "game/services/PrivacyConsent.h"
#include "game/services/ui/ConsentScreens.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/StandInServer.h"

namespace {

using game::ConsentState;
using game::EUState;
using game::PrivacyConsent;
using game::SaveManager;
using Clock = std::chrono::steady_clock;

// What the stand-in services do with the next requests.
enum class Play { Answer, Slow, Drip, Status404, Status500, Garbage, Huge };

// The parts of a received consent record that tests compare.
struct Posted {
    std::string body, contentType, apiKey;
};

// Gives each test its own data folder and server. Handlers run on the server's threads, so the
// counters and chosen faults are atomic and the list of records is guarded by a mutex.
class PrivacyConsentTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Process id and counter together make the name unique, so tests running side by side do
        // not read each other's stores.
        dir = std::filesystem::temp_directory_path() /
              ("gaterush-consent-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::Application::setPersistentDataPath(dir.string());
        engine::net::useCurlHttp();
        auto& s = stand.server();
        // Routes are added before the server starts, so the first request already finds them.
        s.Get("/country", [this](const httplib::Request&, httplib::Response& res) {
            ++lookups;
            serve(lookupPlay, country, res);
        });
        s.Post("/consent", [this](const httplib::Request& req, httplib::Response& res) {
            {
                // Stored before serve, so a record counts as received even when the reply is late
                // or a failure.
                std::lock_guard<std::mutex> lock(m);
                posted.push_back(
                    {req.body, req.get_header_value("Content-Type"), req.get_header_value("ApiKey")});
            }
            serve(postPlay, "{\"id\":\"r1\"}", res);
        });
        stand.start();
        // The addresses are known only once the server has started.
        PrivacyConsent::lookupURL = stand.url("/country");
        PrivacyConsent::POSTAddUserURL = stand.url("/consent");
        PrivacyConsent::apiKey = "Ab3dEf6hIj9kLm2nOp5qRs8tUv1wXy4z";
    }
    // The server stops first, while the members its handlers use still exist, and the folder is
    // removed last, after the engine has been taken down.
    void TearDown() override {
        stand.stop();
        engine::net::Http::setBackend(nullptr);
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }

    // Runs on a server thread, so its sleeps hold up the reply and not the game's frames.
    void serve(Play play, const std::string& answer, httplib::Response& res) {
        switch (play) {
            case Play::Answer:
                res.set_content(answer, "text/plain");
                break;
            case Play::Slow:
                // Seven seconds of silence, longer than the game is expected to wait.
                std::this_thread::sleep_for(std::chrono::milliseconds(7000));
                res.set_content(answer, "text/plain");
                break;
            case Play::Drip:
                // Sends one byte every 0.1 s for up to 8 s. The connection is never idle for long,
                // so only a limit on the whole request can end it in time. The loop stops once the
                // client has gone.
                res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                    for (int i = 0; i < 80 && sink.is_writable(); ++i) {
                        sink.write(";", 1);
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    }
                    sink.done();
                    return true;
                });
                break;
            case Play::Status404:
                res.status = 404;
                break;
            case Play::Status500:
                res.status = 500;
                break;
            case Play::Garbage:
                // A success status with a body of the wrong kind: the fault is found by reading
                // the content.
                res.set_content("<html>oops</html>", "text/html");
                break;
            case Play::Huge:
                // 200000 bytes, far more than either answer needs.
                res.set_content(std::string(200000, 'x'), "text/plain");
                break;
        }
    }

    // A fresh run: the consent object and its screens, built as the start-up scene does.
    PrivacyConsent* startRun() {
        // The screens are attached while the build scope is open, so they exist when the consent
        // object starts. Its first decision can then be read right after this call, before any
        // frame.
        engine::BuildScope scope;
        auto* go = engine::GameObject::create("PrivacyConsent");
        auto* c = go->addComponent<PrivacyConsent>();
        game::buildConsentScreens(*c);
        return c;
    }

    // Frames go on while the network works; returns the seconds until `done` (or the limit).
    double playUntil(const std::function<bool()>& done, double limit, double* worstFrame = nullptr) {
        const auto t0 = Clock::now();
        double worst = 0;
        // Limit and result are in real time, while each step moves the game clock by 0.016 s. If
        // the condition never holds, the loop ends near the limit and the caller's own check
        // fails.
        while (!done() && std::chrono::duration<double>(Clock::now() - t0).count() < limit) {
            const auto f0 = Clock::now();
            step(1, 0.016f);
            // Times the step alone; the short sleep after it is left out, so a high value means
            // the frame itself was held up.
            worst = std::max(worst, std::chrono::duration<double>(Clock::now() - f0).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (worstFrame) *worstFrame = worst;
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }

    // Ends the run as quitting the game does, keeping the stores on disk.
    void endRun() {
        // Written out before the reset, or the next run would not find the stored answers.
        engine::Prefs::flushAll();
        engine::Engine::reset();
        // Backend, addresses, key and data path are set again after the reset. This also undoes an
        // address changed by a test.
        engine::net::useCurlHttp();
        PrivacyConsent::lookupURL = stand.url("/country");
        PrivacyConsent::POSTAddUserURL = stand.url("/consent");
        PrivacyConsent::apiKey = "Ab3dEf6hIj9kLm2nOp5qRs8tUv1wXy4z";
        engine::Application::setPersistentDataPath(dir.string());
    }

    int warningsWith(const std::string& part) const {
        int n = 0;
        for (const auto& l : logLines)
            if (l.level == engine::LogLevel::Warning && l.text.find(part) != std::string::npos) ++n;
        return n;
    }
    // A missing panel counts as not shown, and one under an inactive parent does too.
    bool shown(engine::GameObject* g) { return g && g->activeInHierarchy(); }
    void tap(engine::GameObject* panel, const char* button) {
        auto* b = panel->transform().find(button);
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_NE(b, nullptr) << button;
        b->gameObject().getComponent<engine::ui::Button>()->click();
    }
    std::vector<Posted> postedCopy() {
        // Copies under the lock, so a test can read while a handler may be adding.
        std::lock_guard<std::mutex> lock(m);
        return posted;
    }

    static inline int counter = 0;
    std::filesystem::path dir;
    testsupport::StandInServer stand;
    std::atomic<Play> lookupPlay{Play::Answer}, postPlay{Play::Answer};
    // Fields are split by semicolons and the second is the country code: DE leads to the panels,
    // US goes straight on.
    std::string country = "2a01:1;DE;Germany";
    std::atomic<int> lookups{0};
    std::mutex m;
    std::vector<Posted> posted;
};

// The full path inside the area: lookup, terms panel, consent panel, sending. Each answer is
// stored as it is given, and the check ends after the record has been sent.
TEST_F(PrivacyConsentTest, APlayerInTheAreaAgreesAndApprovesAndTheRecordIsSent) {
    auto* c = startRun();
    playUntil([&] { return shown(c->openningPanel); }, 6);
    EXPECT_EQ(SaveManager::GetUserEUState(), EUState::EU);
    ASSERT_TRUE(shown(c->openningPanel));
    EXPECT_FALSE(shown(c->consentPanel));
    tap(c->openningPanel, "AgreeButton");
    EXPECT_EQ(SaveManager::GetTermOfUseState(), 1);
    ASSERT_TRUE(shown(c->consentPanel));
    tap(c->consentPanel, "YesButton");
    EXPECT_FALSE(shown(c->consentPanel));
    playUntil([&] { return c->isGDPRCheckEnded; }, 6);
    EXPECT_TRUE(c->isGDPRCheckEnded);
    EXPECT_EQ(SaveManager::GetConsentApprovalState(), ConsentState::Approved);
    EXPECT_EQ(SaveManager::GetWrittenOnIubendaServer(), 1);
    EXPECT_TRUE(c->IsUserTargetable());

    const auto sent = postedCopy();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].contentType, "application/json");
    EXPECT_EQ(sent[0].apiKey, PrivacyConsent::apiKey);
    const auto id = game::deviceUniqueIdentifier();
    // Compared character by character, so a change in field order or spacing fails as well. The
    // subject is the device identifier.
    EXPECT_EQ(sent[0].body,
              "{\"subject\":{\"id\":\"" + id +
                  "\",\"verified\":false},\"legalNotice\":[{\"id\":\"privacy_policy\"},{\"id\":\"consent\"}],"
                  "\"preferences\":{\"isApproved\":true}}");
    // The key goes out in a header and must not turn up in any log line.
    for (const auto& line : logLines)
        EXPECT_EQ(line.text.find(PrivacyConsent::apiKey), std::string::npos) << line.text;

    // the next start asks nobody
    endRun();
    auto* again = startRun();
    // True without a single frame: everything needed is stored already. The counts below stay at
    // one lookup and one record.
    EXPECT_TRUE(again->isGDPRCheckEnded);
    step(5);
    EXPECT_EQ(lookups.load(), 1);
    EXPECT_EQ(postedCopy().size(), 1u);
}

TEST_F(PrivacyConsentTest, APlayerOutsideTheAreaGoesStraightOnAndIsNeverAskedAgain) {
    country = "8.8.8.8;US;United States";
    auto* c = startRun();
    playUntil([&] { return c->isGDPRCheckEnded; }, 6);
    EXPECT_TRUE(c->isGDPRCheckEnded);
    EXPECT_EQ(SaveManager::GetUserEUState(), EUState::NotEU);
    // Outside the area consent counts as given without asking, and no record is sent.
    EXPECT_TRUE(c->IsUserApprovedConsent());
    EXPECT_FALSE(shown(c->openningPanel));
    endRun();
    auto* again = startRun();
    step(10);
    EXPECT_TRUE(again->isGDPRCheckEnded);
    // The second start reads the stored state, so the lookup count stays at 1.
    EXPECT_EQ(lookups.load(), 1);
    EXPECT_TRUE(postedCopy().empty());
}

// A refusal is an answer too: it is stored and sent as isApproved false, and the player is not
// targetable.
TEST_F(PrivacyConsentTest, DecliningStoresTheAnswerAndSendsIt) {
    auto* c = startRun();
    playUntil([&] { return shown(c->openningPanel); }, 6);
    tap(c->openningPanel, "AgreeButton");
    tap(c->consentPanel, "NoButton");
    playUntil([&] { return c->isGDPRCheckEnded; }, 6);
    EXPECT_EQ(SaveManager::GetConsentApprovalState(), ConsentState::NotApproved);
    EXPECT_FALSE(c->IsUserTargetable());
    const auto sent = postedCopy();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(sent[0].body)["preferences"]["isApproved"], false);
}

// Each fault of the lookup ends in the failure path: the terms-of-use panel, the state left
// Unknown (the next start looks up again), one log line, in time, with the frames going on.
TEST_F(PrivacyConsentTest, EveryLookupFaultShowsTheTermsAndLooksUpAgainNextStart) {
    struct Case {
        const char* what;
        Play play;
        std::string answer;
    };
    const Case cases[] = {
        {"timeout", Play::Slow, ""},
        {"slow drip", Play::Drip, ""},
        {"404", Play::Status404, ""},
        {"500", Play::Status500, ""},
        {"not the lookup's shape", Play::Garbage, ""},
        {"huge body", Play::Huge, ""},
        {"no country field", Play::Answer, "just-one-field"},
        {"refused", Play::Answer, ""},
    };
    std::printf("%-24s %-8s %-8s %s\n", "lookup fault", "seconds", "EUState", "frames (worst ms)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lookupPlay = c.play;
        // An empty answer leaves the country text alone, since those cases never get to use it.
        if (!c.answer.empty()) country = c.answer;
        // Points at a local port where no server is expected, so the connection is refused. It has
        // to be set before the run starts; endRun puts the normal address back.
        if (std::string(c.what) == "refused") PrivacyConsent::lookupURL = "http://127.0.0.1:1/country";
        // Cleared for every case, so the warning count below belongs to this fault alone.
        logLines.clear();
        auto* consent = startRun();
        const int frames0 = engine::Time::frameCount();
        double worst = 0;
        // The limit of 8 s is only a stop for the loop; the time allowed is checked below, with
        // one second of slack on the game's own limit.
        const double took = playUntil([&] { return shown(consent->openningPanel); }, 8, &worst);
        const int frames = engine::Time::frameCount() - frames0;
        std::printf("%-24s %-8.2f %-8d %d (%.1f)\n", c.what, took,
                    static_cast<int>(SaveManager::GetUserEUState()), frames, worst * 1000);
        EXPECT_TRUE(shown(consent->openningPanel));
        EXPECT_LT(took, PrivacyConsent::timeoutLimit + 1.0);
        EXPECT_LT(worst, 0.25);  // no frame waited for the network
        EXPECT_GE(frames, 1);
        // Staying Unknown, instead of guessing a side, is what makes the next start ask again.
        EXPECT_EQ(SaveManager::GetUserEUState(), EUState::Unknown);
        EXPECT_EQ(warningsWith("country lookup failed"), 1);
        // agreeing lets the player on; the next start asks the service again
        tap(consent->openningPanel, "AgreeButton");
        // With the area unknown, agreeing to the terms ends the check at once, with no consent
        // panel in between.
        EXPECT_TRUE(consent->isGDPRCheckEnded);
        const int before = lookups.load();
        endRun();
        lookupPlay = Play::Answer;
        // Two fields are enough for an answer, as the country code is the second.
        country = "x;US";
        auto* next = startRun();
        playUntil([&] { return next->isGDPRCheckEnded; }, 6);
        EXPECT_GE(lookups.load(), before + 1);
        EXPECT_EQ(SaveManager::GetUserEUState(), EUState::NotEU);
        // back to a first start for the next case
        endRun();
        // Zero is the Unknown state. It is written to the encrypted store and flushed before the
        // reset, or the NotEU just saved would let the next case skip its lookup.
        engine::Prefs::encrypted().setInt("EUState", 0);
        engine::Prefs::flushAll();
        engine::Engine::reset();
        // Called again for its second half, which restores the backend, addresses and data path
        // that the reset cleared.
        endRun();
    }
}

// Each fault of the sending stores "Iubenda" 0 and lets play go on; the next start resends the
// stored answer without asking, and a good answer then stores 1.
TEST_F(PrivacyConsentTest, EverySendingFaultIsRetriedOnTheNextStartWithoutAsking) {
    const std::pair<const char*, Play> cases[] = {
        {"timeout", Play::Slow},  {"slow drip", Play::Drip},   {"404", Play::Status404},
        {"500", Play::Status500}, {"not JSON", Play::Garbage}, {"huge body", Play::Huge},
    };
    std::printf("%-24s %-8s %s\n", "sending fault", "seconds", "Iubenda");
    for (const auto& [what, play] : cases) {
        SCOPED_TRACE(what);
        // Sets up an answer that was given but not sent. Each case writes all three values again,
        // because the previous one ended with the record marked as sent.
        SaveManager::SaveUserEUState(EUState::EU);
        SaveManager::SaveConsentApprovalState(ConsentState::Approved);
        SaveManager::SaveWrittenOnIubendaServer(0);
        postPlay = play;
        logLines.clear();
        // Records pile up over the cases, so counts are taken relative to this one.
        const auto sentBefore = postedCopy().size();
        auto* consent = startRun();  // a stored answer not yet sent: sent at once, no panel
        EXPECT_FALSE(shown(consent->consentPanel));
        EXPECT_FALSE(shown(consent->openningPanel));
        double worst = 0;
        const double took = playUntil([&] { return consent->isGDPRCheckEnded; }, 8, &worst);
        std::printf("%-24s %-8.2f %d\n", what, took, SaveManager::GetWrittenOnIubendaServer());
        EXPECT_TRUE(consent->isGDPRCheckEnded);
        // A failed sending may delay the player up to the limit but must not keep the check open.
        EXPECT_LT(took, PrivacyConsent::timeoutLimit + 1.0);
        EXPECT_LT(worst, 0.25);
        EXPECT_EQ(SaveManager::GetWrittenOnIubendaServer(), 0);
        EXPECT_EQ(warningsWith("WaitForRequestToPost : Error : "), 1);
        // The request did arrive and only the reply was bad, so the record is still counted here
        // and is sent once more on the next start.
        EXPECT_EQ(postedCopy().size(), sentBefore + 1);

        endRun();
        postPlay = Play::Answer;
        auto* next = startRun();
        playUntil([&] { return next->isGDPRCheckEnded; }, 6);
        EXPECT_EQ(SaveManager::GetWrittenOnIubendaServer(), 1);
        EXPECT_EQ(postedCopy().size(), sentBefore + 2);
        // The area is stored as EU from the beginning, so no case needs the country lookup.
        EXPECT_EQ(lookups.load(), 0);
        endRun();
    }
}

}  // namespace
