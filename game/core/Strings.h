#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace game {

// One argument of Strings::Format. Floats stay floats so "{0}" writes their shortest form.
using FormatArg = std::variant<std::int64_t, float, double, bool, std::string>;

// The game's texts and text formats.
class Strings {
  public:
    static constexpr std::string_view loadingDriverData = "Fetching driver data";
    static constexpr std::string_view toAddFormat = "+ {0:0}";
    static constexpr std::string_view timerFormat = "{0:00}:{1:00}:{2:00}";
    static constexpr std::string_view timerDifferenceFormat = "+{0:00}:{1:00}";
    static constexpr std::string_view coinFormat = "{0:0,0}";
    static constexpr std::string_view scoreFormat = "{0:0}";
    static constexpr std::string_view trackStarsFormat = "{0}/{1}";

    // The one kilometre-to-mile factor of the game (distances and speed displays).
    static constexpr float kmToMiles = 0.62f;

    // Composite formatting with numbered placeholders: "{n}" as is, "{n:pattern}" with a numeric
    // format: custom patterns of 0 # , . (e.g. 00, 0, 0,0, 0.00, 0.) or the standard F[n], D[n],
    // N[n]. Numbers round halves away from zero; "{{" and "}}" are literal braces.
    // Throws std::invalid_argument for a malformed format or a missing argument.
    template <class... A>
    static std::string Format(std::string_view format, const A&... args) {
        // on the stack: the race clock formats every frame
        const FormatArg list[sizeof...(A) > 0 ? sizeof...(A) : 1] = {toArg(args)...};
        return FormatSpan(format, std::span<const FormatArg>(list, sizeof...(A)));
    }
    static std::string FormatList(std::string_view format, const std::vector<FormatArg>& args) {
        return FormatSpan(format, args);
    }
    static std::string FormatSpan(std::string_view format, std::span<const FormatArg> args);
    // One value with a format pattern such as "0.00" (what follows the colon in a placeholder).
    static std::string FormatValue(const FormatArg& value, std::string_view pattern);

    // "1st", "2nd", "3rd", otherwise the number followed by "th".
    static std::string RankFormat(int rank);
    // "3.50 km", or "2.17 mi" when the distance-unit setting says miles.
    static std::string TrackLength(float lengthKm);

    // The "KmOrMPH" setting (0 kilometres, otherwise miles). The preference store plugs its reader
    // in here; without one the game uses kilometres.
    static void SetKmOrMphReader(std::function<int()> reader);
    static int KmOrMph();
    static bool UsesMiles() { return KmOrMph() != 0; }

  private:
    template <class T>
    static FormatArg toArg(const T& v) {
        if constexpr (std::is_same_v<T, bool>)
            return v;
        else if constexpr (std::is_same_v<T, float>)
            return v;
        else if constexpr (std::is_floating_point_v<T>)
            return static_cast<double>(v);
        else if constexpr (std::is_integral_v<T>)
            return static_cast<std::int64_t>(v);
        else if constexpr (std::is_enum_v<T>)
            return static_cast<std::int64_t>(v);
        else
            return std::string(v);
    }
};

}  // namespace game
