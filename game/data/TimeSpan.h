#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// A signed duration in 100-nanosecond ticks, stored in the profile as text in the constant form
// [-][d.]hh:mm:ss[.fffffff] (days and fraction only when present; zero is "00:00:00").
struct TimeSpan {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;

    std::int64_t ticks = 0;

    static TimeSpan fromSeconds(double seconds);
    double totalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }

    std::string toString() const;
    // Reads the constant form; also "d" alone and "[d.]hh:mm" as the platform's reader does.
    static std::optional<TimeSpan> parse(std::string_view text);

    // Saturate at the ends of the range instead of wrapping (a damaged profile can hold the extremes).
    friend TimeSpan operator+(TimeSpan a, TimeSpan b) {
        std::int64_t r;
        if (__builtin_add_overflow(a.ticks, b.ticks, &r)) r = b.ticks > 0 ? INT64_MAX : INT64_MIN;
        return {r};
    }
    friend TimeSpan operator-(TimeSpan a, TimeSpan b) {
        std::int64_t r;
        if (__builtin_sub_overflow(a.ticks, b.ticks, &r)) r = b.ticks < 0 ? INT64_MAX : INT64_MIN;
        return {r};
    }
    friend bool operator==(TimeSpan a, TimeSpan b) = default;
};

}  // namespace game
