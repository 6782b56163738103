/*
 * Turns numbers and texts into display strings from templates with numbered placeholders.
 * FormatSpan scans the template and hands each argument with its pattern to FormatValue, which
 * writes a number out as decimal digits; parsePattern reads the pattern, and applyPattern rounds,
 * pads and groups the digits. Working on digit strings instead of binary values is what makes
 * rounding follow the number as it reads. Malformed templates throw std::invalid_argument. The
 * unit choice for track lengths comes from a reader function that other code installs and that an
 * engine reset removes.
 */
#include "game/core/Strings.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/core/Engine.h"

namespace game {
namespace {

// A function-local static is built on first use, so the reader can be set even while other source
// files are still initialising their statics.
std::function<int()>& kmOrMphReader() {
    static std::function<int()> reader;
    return reader;
}
const bool defined = engine::Engine::defineSubsystem(engine::SubsystemId::GameCore,
                                                     {nullptr, [] { kmOrMphReader() = nullptr; }});

// Never returns, so the callers need no exit path of their own after a failed check.
[[noreturn]] void bad(std::string_view what, std::string_view format) {
    throw std::invalid_argument(std::string(what) + " in format \"" + std::string(format) + "\"");
}

// A number as sign + decimal digits, split at the decimal point.
struct Decimal {
    bool negative = false;
    std::string whole;  // no leading zeros; empty means 0
    std::string frac;
};

// Splits "-0.5" into negative, an empty whole part and "5"; leading zeros go so that the padding
// in applyPattern can count real digits.
Decimal fromChars(std::string_view s) {
    Decimal d;
    if (!s.empty() && s[0] == '-') {
        d.negative = true;
        s.remove_prefix(1);
    }
    auto dot = s.find('.');
    d.whole = std::string(s.substr(0, dot));
    if (dot != std::string_view::npos) d.frac = std::string(s.substr(dot + 1));
    auto nz = d.whole.find_first_not_of('0');
    d.whole = nz == std::string::npos ? "" : d.whole.substr(nz);
    return d;
}

// A template so that a float is printed with float precision: 0.1f becomes "0.1", not the longer
// digits of its double value. Even the longest double in fixed notation fits the buffer.
template <class F>
Decimal shortestDecimal(F v) {
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return fromChars(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

// Rounds to `decimals` fraction digits, halves away from zero (on the shortest decimal form, so a
// float that reads 2.5 rounds like 2.5).
void roundTo(Decimal& d, std::size_t decimals) {
    if (d.frac.size() <= decimals) {
        d.frac.append(decimals - d.frac.size(), '0');
        return;
    }
    // Only the first dropped digit decides. For 9.96 to one decimal it is 6, so the kept digits
    // "99" are raised to "00", a leading 1 makes "100", and the split gives "10" and "0".
    bool up = d.frac[decimals] >= '5';
    d.frac.resize(decimals);
    if (!up) return;
    std::string digits = d.whole + d.frac;
    int i = static_cast<int>(digits.size()) - 1;
    for (; i >= 0; --i) {
        if (digits[static_cast<std::size_t>(i)] == '9') {
            digits[static_cast<std::size_t>(i)] = '0';
        } else {
            ++digits[static_cast<std::size_t>(i)];
            break;
        }
    }
    // The carry ran off the front, or there were no digits at all, as when 0.5 is rounded to no
    // decimals and becomes 1.
    if (i < 0) digits.insert(digits.begin(), '1');
    d.whole = digits.substr(0, digits.size() - decimals);
    d.frac = digits.substr(digits.size() - decimals);
}

struct NumberPattern {
    std::size_t minWhole = 1;
    std::size_t minFrac = 0;
    std::size_t maxFrac = 0;
    bool grouping = false;
};

// Rounds first, because a carry can lengthen the whole part, which padding and grouping then
// measure.
std::string applyPattern(Decimal d, const NumberPattern& p) {
    roundTo(d, p.maxFrac);
    while (d.frac.size() > p.minFrac && d.frac.back() == '0') d.frac.pop_back();
    std::string whole = d.whole;
    if (whole.size() < p.minWhole) whole.insert(0, p.minWhole - whole.size(), '0');
    if (p.grouping && whole.size() > 3) {
        std::string g;
        // The first group takes the odd digits: 1234567 has lead 1 and becomes 1,234,567; with six
        // digits the remainder 0 is turned into a full group of 3.
        std::size_t lead = whole.size() % 3;
        if (lead == 0) lead = 3;
        g = whole.substr(0, lead);
        for (std::size_t i = lead; i < whole.size(); i += 3) {
            g.push_back(',');
            g.append(whole, i, 3);
        }
        whole = g;
    }
    // Tested after rounding, so that -0.4 shown without decimals reads "0" and not "-0".
    bool isZero = d.whole.find_first_not_of('0') == std::string::npos &&
                  d.frac.find_first_not_of('0') == std::string::npos;
    std::string out = (d.negative && !isZero) ? "-" : "";
    out += whole;
    if (!d.frac.empty()) out += "." + d.frac;
    return out;
}

// Accepts a letter with an optional precision, or a picture of 0, #, comma and point. "N0" groups
// without decimals, "D3" pads to three whole digits, and "F" alone means two decimals.
NumberPattern parsePattern(std::string_view pattern) {
    NumberPattern p;
    if (pattern.empty()) bad("empty number format", pattern);
    char kind = pattern[0];
    if (kind == 'F' || kind == 'f' || kind == 'N' || kind == 'n' || kind == 'D' || kind == 'd') {
        std::size_t precision = (kind == 'D' || kind == 'd') ? 0 : 2;
        if (pattern.size() > 1) {
            std::size_t v = 0;
            auto r = std::from_chars(pattern.data() + 1, pattern.data() + pattern.size(), v);
            if (r.ec != std::errc() || r.ptr != pattern.data() + pattern.size() || v > 99)
                bad("bad precision", pattern);
            precision = v;
        }
        if (kind == 'D' || kind == 'd') {
            p.minWhole = std::max<std::size_t>(precision, 1);
        } else {
            p.minFrac = p.maxFrac = precision;
            p.grouping = kind == 'N' || kind == 'n';
        }
        return p;
    }
    // A picture demands whole digits only through its zeros, so "#.0" shows 0.5 as ".5".
    p.minWhole = 0;
    bool afterPoint = false, sawDigit = false;
    for (char ch : pattern) {
        switch (ch) {
            case '0':
                sawDigit = true;
                if (afterPoint) {
                    // A zero also makes the # places before it mandatory: "0.#0" ends with both
                    // minimum and maximum at 2.
                    p.minFrac = ++p.maxFrac;
                } else {
                    ++p.minWhole;
                }
                break;
            case '#':
                sawDigit = true;
                // A # before the point needs no count, since whole digits are never cut off.
                if (afterPoint) ++p.maxFrac;
                break;
            case ',':
                if (afterPoint || !sawDigit) bad("misplaced ','", pattern);
                p.grouping = true;
                break;
            case '.':
                if (afterPoint) bad("second '.'", pattern);
                afterPoint = true;
                break;
            default:
                bad("unsupported number format", pattern);
        }
    }
    if (!sawDigit) bad("no digit in number format", pattern);
    return p;
}

std::string nonFinite(double v) {
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

}  // namespace

// Picks the path by the type held. Texts, booleans and non-finite numbers return before the
// pattern is parsed, so a malformed pattern goes unnoticed for them.
std::string Strings::FormatValue(const FormatArg& value, std::string_view pattern) {
    if (auto* s = std::get_if<std::string>(&value)) return *s;  // texts ignore number formats
    if (auto* b = std::get_if<bool>(&value)) return *b ? "True" : "False";
    Decimal d;
    if (auto* i = std::get_if<std::int64_t>(&value)) {
        // a whole number as is or zero-padded ("{0:00}", the clocks every frame): the digits
        if (pattern.find_first_not_of('0') == std::string_view::npos) {
            // An empty pattern also lands here. The sign is not counted as a digit, so -5 with
            // "00" becomes "-05".
            std::string out = std::to_string(*i);
            const std::size_t sign = *i < 0 ? 1 : 0;
            if (out.size() - sign < pattern.size())
                out.insert(sign, pattern.size() - (out.size() - sign), '0');
            return out;
        }
        d = fromChars(std::to_string(*i));
    } else if (auto* f = std::get_if<float>(&value)) {
        if (!std::isfinite(*f)) return nonFinite(*f);
        d = shortestDecimal(*f);
    } else {
        double v = std::get<double>(value);
        if (!std::isfinite(v)) return nonFinite(v);
        d = shortestDecimal(v);
    }
    if (pattern.empty()) {
        // as is: every digit of the shortest form
        NumberPattern p;
        // Minimum and maximum both equal the digits present, so applyPattern neither rounds nor
        // pads the fraction.
        p.minFrac = p.maxFrac = d.frac.size();
        while (p.minFrac > 0 && d.frac[p.minFrac - 1] == '0') --p.minFrac;
        return applyPattern(d, p);
    }
    return applyPattern(d, parsePattern(pattern));
}

// Doubled braces stand for literal ones. Inserted values are not scanned again, so braces in an
// argument are harmless, and arguments that no placeholder names are ignored.
std::string Strings::FormatSpan(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 8);
    for (std::size_t i = 0; i < format.size(); ++i) {
        char ch = format[i];
        if (ch == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            bad("unmatched '}'", format);
        }
        if (ch != '{') {
            out += ch;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        // The first closing brace ends the placeholder, so a pattern cannot contain one.
        auto close = format.find('}', i);
        if (close == std::string_view::npos) bad("unclosed '{'", format);
        std::string_view item = format.substr(i + 1, close - i - 1);
        auto colon = item.find(':');
        std::string_view indexText = item.substr(0, colon);
        std::string_view pattern =
            colon == std::string_view::npos ? std::string_view{} : item.substr(colon + 1);
        std::size_t index = 0;
        auto r = std::from_chars(indexText.data(), indexText.data() + indexText.size(), index);
        // The whole index text must be digits; a sign, a space or an alignment such as "{0,5}" is
        // rejected.
        if (indexText.empty() || r.ec != std::errc() || r.ptr != indexText.data() + indexText.size())
            bad("bad placeholder", format);
        if (index >= args.size()) bad("placeholder {" + std::string(indexText) + "} has no argument", format);
        out += FormatValue(args[index], pattern);
        // Leaves i on the closing brace, which the loop's increment then skips.
        i = close;
    }
    return out;
}

std::string Strings::RankFormat(int rank) {
    switch (rank) {
        case 1:
            return "1st";
        case 2:
            return "2nd";
        case 3:
            return "3rd";
        default:
            return std::to_string(rank) + "th";
    }
}

std::string Strings::TrackLength(float lengthKm) {
    if (UsesMiles()) return Format("{0:F}", lengthKm * kmToMiles) + " mi";
    return Format("{0:F}", lengthKm) + " km";
}

void Strings::SetKmOrMphReader(std::function<int()> reader) {
    kmOrMphReader() = std::move(reader);
}

// Asks the reader afresh on each call, so a changed preference shows at once; without a reader the
// answer is 0.
int Strings::KmOrMph() {
    auto& r = kmOrMphReader();
    return r ? r() : 0;
}

}  // namespace game
