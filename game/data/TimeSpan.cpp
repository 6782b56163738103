/*
 * Converts durations between seconds, 100-nanosecond ticks and the text kept in the profile.
 * Writing and reading mirror each other: toString peels days, hours, minutes, seconds and fraction
 * off the magnitude, and parse walks the text with a small cursor and adds the same parts up
 * again. Both work on an unsigned magnitude and treat the sign apart, because the lowest tick
 * count has no positive counterpart in the signed type.
 */
#include "game/data/TimeSpan.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace game {

// Rounds to the nearest tick, so 1.5 seconds becomes 15,000,000 ticks. Results outside the tick
// range are clamped to its ends.
TimeSpan TimeSpan::fromSeconds(double seconds) {
    double t = std::round(seconds * TicksPerSecond);
    constexpr double lim = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    // As a double the limit rounds up to 2^63, one above the largest tick count, so only values
    // strictly below it can be cast. The negated comparison is also true for NaN, which therefore
    // gives the maximum.
    if (!(t < lim)) return {std::numeric_limits<std::int64_t>::max()};
    if (!(t > -lim)) return {std::numeric_limits<std::int64_t>::min()};
    return {static_cast<std::int64_t>(t)};
}

std::string TimeSpan::toString() const {
    // magnitude in unsigned so the most negative span prints too
    std::uint64_t t =
        ticks < 0 ? 0ull - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    std::uint64_t days = t / TicksPerDay;
    t %= TicksPerDay;
    unsigned h = static_cast<unsigned>(t / (3600ull * TicksPerSecond));
    t %= 3600ull * TicksPerSecond;
    unsigned m = static_cast<unsigned>(t / (60ull * TicksPerSecond));
    t %= 60ull * TicksPerSecond;
    unsigned s = static_cast<unsigned>(t / TicksPerSecond);
    unsigned frac = static_cast<unsigned>(t % TicksPerSecond);
    char buf[64];
    int n = 0;
    if (ticks < 0) buf[n++] = '-';
    if (days) n += std::snprintf(buf + n, sizeof buf - n, "%llu.", static_cast<unsigned long long>(days));
    n += std::snprintf(buf + n, sizeof buf - n, "%02u:%02u:%02u", h, m, s);
    // The fraction counts ticks, so it needs all seven digits: half a second prints as ".5000000".
    if (frac) std::snprintf(buf + n, sizeof buf - n, ".%07u", frac);
    return buf;
}

namespace {
struct Reader {
    std::string_view s;
    std::size_t i = 0;
    bool end() const { return i >= s.size(); }
    bool eat(char c) {
        if (!end() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // digits as an unsigned number; at most maxDigits
    std::optional<std::uint64_t> number(std::size_t maxDigits, std::size_t* digits = nullptr) {
        std::uint64_t v = 0;
        std::size_t n = 0;
        // Stops after maxDigits and leaves further digits unread, so in "12:345" the minutes are
        // 34 and the leftover 5 makes parse refuse the text.
        while (!end() && s[i] >= '0' && s[i] <= '9' && n < maxDigits) {
            v = v * 10 + static_cast<std::uint64_t>(s[i] - '0');
            ++i;
            ++n;
        }
        if (digits) *digits = n;
        if (n == 0) return std::nullopt;
        return v;
    }
};
}  // namespace

std::optional<TimeSpan> TimeSpan::parse(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    Reader r{text};
    bool negative = r.eat('-');
    auto first = r.number(8);
    if (!first) return std::nullopt;
    std::uint64_t days = 0, h = 0, m = 0, sec = 0, frac = 0;
    if (r.end()) {
        days = *first;  // "d" alone
    } else {
        // The first number gets its meaning from what follows it: "5" is five days, "5:30" is five
        // hours and a half, "5.06:30" is five days and six and a half hours.
        if (r.eat('.')) {
            days = *first;
            auto hh = r.number(2);
            if (!hh) return std::nullopt;
            h = *hh;
        } else {
            h = *first;
        }
        if (!r.eat(':')) return std::nullopt;
        auto mm = r.number(2);
        if (!mm) return std::nullopt;
        m = *mm;
        if (r.eat(':')) {
            auto ss = r.number(2);
            if (!ss) return std::nullopt;
            sec = *ss;
            if (r.eat('.')) {
                std::size_t digits = 0;
                auto f = r.number(7, &digits);
                if (!f) return std::nullopt;
                frac = *f;
                // Scales a short fraction up to ticks: ".5" has one digit, so 5 is multiplied by
                // ten six times and gives 5,000,000.
                for (std::size_t d = digits; d < 7; ++d) frac *= 10;
            }
        }
        if (!r.end() || h > 23 || m > 59 || sec > 59) return std::nullopt;
    }
    // Eight digits allow 99,999,999 days, which would wrap even the unsigned product below, so
    // this test has to come before it.
    if (days > 10'675'199) return std::nullopt;  // beyond the tick range
    // in unsigned: the largest day count plus a time of day passes the signed range
    const std::uint64_t t = days * static_cast<std::uint64_t>(TicksPerDay) +
                            ((h * 60 + m) * 60 + sec) * static_cast<std::uint64_t>(TicksPerSecond) + frac;
    constexpr std::uint64_t maxTicks = static_cast<std::uint64_t>(INT64_MAX);
    if (t > maxTicks + (negative ? 1 : 0)) return std::nullopt;
    // the most negative span (what the minimum writes) has no positive twin to negate
    if (negative) return TimeSpan{t == maxTicks + 1 ? INT64_MIN : -static_cast<std::int64_t>(t)};
    return TimeSpan{static_cast<std::int64_t>(t)};
}

}  // namespace game
