#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

// The numeric values are stored and compared across the game; never renumber them.

enum class GameTypes : std::int32_t { TimeChallange = 0, SpeedTrap = 1, AIRace = 2 };

enum class Difficulty : std::int32_t { Normal = 0, Hard = 1, Challenging = 2 };

// Tuning categories; the garage's TuneType names this as TuneType::tuneTypeEnum.
enum class tuneTypeEnum : std::int32_t {
    Engine = 0,
    Transmision = 1,
    Brake = 2,
    Color = 3,
    Wheel = 4,
    Decal = 5,
    Nitro = 6,
    FrontDecal = 7,
    Control = 8,
};

enum class TuneOrModify : std::int32_t { Cosmetic = 0, Performance = 1 };

enum class CircleType : std::int32_t { baseXP = 0, scoreXP = 1, multiplierXP = 2, nullXp = 3 };

// In the order the results screen lists the bonus lines.
enum class BonusScores : std::int32_t {
    raceFinishBonus = 0,
    finishTimeBonus = 1,
    runAwayWinnerBonus = 2,
    airTimeBonus = 3,
    starBonus = 4,
    noCrashBonus = 5,
    nearMissBonus = 6,
};

enum class CarAirState : std::int32_t {
    OnGround = 0,
    StartedFlying = 1,
    Flying = 2,
    FlyingCrashed = 3,
    Landed = 4
};

enum class EUState : std::int32_t { Unknown = 0, EU = 1, NotEU = 2 };

enum class ConsentState : std::int32_t { Unknown = 0, Approved = 1, NotApproved = 2 };

// Names of the values as stored in JSON (maps keyed by an enumeration) and used on the command line.
template <class E>
struct EnumNames;

#define GATERUSH_ENUM_NAMES(E, ...)                                                             \
    template <>                                                                                 \
    struct EnumNames<E> {                                                                       \
        static constexpr std::array<std::string_view,                                           \
                                    std::size(std::initializer_list<const char*>{__VA_ARGS__})> \
            names{__VA_ARGS__};                                                                 \
    };

GATERUSH_ENUM_NAMES(GameTypes, "TimeChallange", "SpeedTrap", "AIRace")
GATERUSH_ENUM_NAMES(Difficulty, "Normal", "Hard", "Challenging")
GATERUSH_ENUM_NAMES(tuneTypeEnum, "Engine", "Transmision", "Brake", "Color", "Wheel", "Decal", "Nitro",
                    "FrontDecal", "Control")
GATERUSH_ENUM_NAMES(TuneOrModify, "Cosmetic", "Performance")
GATERUSH_ENUM_NAMES(CircleType, "baseXP", "scoreXP", "multiplierXP", "nullXp")
GATERUSH_ENUM_NAMES(BonusScores, "raceFinishBonus", "finishTimeBonus", "runAwayWinnerBonus", "airTimeBonus",
                    "starBonus", "noCrashBonus", "nearMissBonus")
GATERUSH_ENUM_NAMES(CarAirState, "OnGround", "StartedFlying", "Flying", "FlyingCrashed", "Landed")
GATERUSH_ENUM_NAMES(EUState, "Unknown", "EU", "NotEU")
GATERUSH_ENUM_NAMES(ConsentState, "Unknown", "Approved", "NotApproved")

#undef GATERUSH_ENUM_NAMES

// The value's name; empty for a number outside the enumeration (stored data may carry one).
template <class E>
std::string_view enumName(E value) {
    const auto& names = EnumNames<E>::names;
    auto i = static_cast<std::int32_t>(value);
    if (i >= 0 && static_cast<std::size_t>(i) < names.size()) return names[static_cast<std::size_t>(i)];
    return {};
}

template <class E>
constexpr std::size_t enumCount() {
    return EnumNames<E>::names.size();
}

// Exact, case-sensitive match of a value's name.
template <class E>
std::optional<E> parseEnum(std::string_view name) {
    const auto& names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(static_cast<std::int32_t>(i));
    return std::nullopt;
}

template <class E>
constexpr std::int32_t toInt(E value) {
    return static_cast<std::int32_t>(value);
}

}  // namespace game
