// --drive-test TRACK [--car N] [--seed S]: the AI driver drives one lap; prints one JSON line.
#include <cstdio>

#include "app/CommandLine.h"
#include "game/content/DriveTest.h"
#include "game/core/DesignData.h"

namespace {

// Checks the options, hands the lap to runDriveTest and prints its result as JSON, whether or not
// the lap succeeded. The exit code tells the outcomes apart: 0 for a clean lap, 1 for an
// unfinished one or skipped checkpoints, 2 for bad options or design data.
int runDriveTestMode(const app::CommandLine& cl) {
    auto track = cl.value("--drive-test");
    // rfind with position 0 tests only the prefix, so "--drive-test --car 2" is refused instead of
    // taking "--car" as the track.
    if (!track || track->empty() || track->rfind("--", 0) == 0) {
        std::fprintf(stderr, "--drive-test needs a track name, e.g. --drive-test RacePark_1\n");
        return 2;
    }
    try {
        int car = cl.intValue("--car", 0);
        long seed = cl.intValue("--seed", 1);
        // Tested while still signed: the cast below would turn -1 into 4294967295.
        if (seed < 0) throw std::invalid_argument("--seed must not be negative");
        auto r = game::content::runDriveTest(*track, car, static_cast<std::uint32_t>(seed));
        std::printf("%s\n", r.toJson().c_str());
        return r.finished && r.checkpointsSkipped == 0 ? 0 : 1;
    } catch (const game::ContentError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}

app::ModeRegistration reg{{"--drive-test",
                           "--drive-test TRACK [--car N] [--seed S]  AI drives a lap, prints JSON",
                           &runDriveTestMode}};

}  // namespace
