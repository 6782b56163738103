// Time spans as the profile stores them, and the sums the play-time bookkeeping makes of them:
// every text is read or refused, what is read prints back to the same span, and no sum overflows.
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "game/data/TimeSpan.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using game::TimeSpan;
    if (auto t = TimeSpan::parse(fuzz::text(data, size))) {
        auto back = TimeSpan::parse(t->toString());
        if (!back || back->ticks != t->ticks) fuzz::finding("a span does not read back from its own text");
        (void)(*t + *t);
        (void)(*t - *back);
        (void)(TimeSpan{0} - *t);
        (void)TimeSpan::fromSeconds(t->totalSeconds());
    }
    if (size >= 8) {
        double seconds;
        std::memcpy(&seconds, data, 8);
        TimeSpan s = TimeSpan::fromSeconds(seconds);
        (void)TimeSpan::parse(s.toString());
    }
    return 0;
}
