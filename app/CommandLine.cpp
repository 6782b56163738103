/*
 * Keeps the words after the program name and finds options by scanning them from the front.
 * checkFor validates the whole line in two passes: first the order and names of the words, with
 * the accepted flags parsed out of the mode's own usage text, then the values against
 * numericRanges(). The typed readers parse the stored text again on each call. modes() holds the
 * registry that ModeRegistration objects fill.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace app {

CommandLine::CommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) args_.emplace_back(argv[i]);
}
CommandLine::CommandLine(std::vector<std::string> args) : args_(std::move(args)) {}

bool CommandLine::has(const std::string& flag) const {
    for (auto& a : args_)
        if (a == flag) return true;
    return false;
}

// The first occurrence with a usable next word wins. A single dash passes as a value, so --after
// -5 yields -5 and the range check can refuse it by name. Comparing i + 1 with the size also
// covers an empty list, where size - 1 would wrap.
std::optional<std::string> CommandLine::value(const std::string& flag) const {
    for (std::size_t i = 0; i + 1 < args_.size(); ++i)
        if (args_[i] == flag && args_[i + 1].rfind("--", 0) != 0) return args_[i + 1];
    return std::nullopt;
}

std::string CommandLine::value(const std::string& flag, const std::string& fallback) const {
    auto v = value(flag);
    return v ? *v : fallback;
}

long long CommandLine::intValue(const std::string& flag, long long fallback) const {
    auto v = value(flag);
    if (!v) return fallback;
    std::size_t used = 0;
    long long n = 0;
    try {
        n = std::stoll(*v, &used);
    } catch (...) {
        used = 0;
    }
    // stoll reports how much it read: 12x gives 2 of 3 characters and is refused. For abc it
    // throws, and 0 against 3 ends the same way.
    if (used != v->size()) throw std::invalid_argument(flag + " expects a whole number, got '" + *v + "'");
    return n;
}

double CommandLine::doubleValue(const std::string& flag, double fallback) const {
    auto v = value(flag);
    if (!v) return fallback;
    std::size_t used = 0;
    double n = 0;
    try {
        n = std::stod(*v, &used);
    } catch (...) {
        used = 0;
    }
    if (used != v->size()) throw std::invalid_argument(flag + " expects a number, got '" + *v + "'");
    return n;
}

// Both ends are allowed values; whole marks options that refuse a fraction.
const std::vector<NumericRange>& numericRanges() {
    static const std::vector<NumericRange> r = {
        {"--car", 0, 99, true},
        {"--pilot-level", 1, 20, true},
        {"--seed", 0, 4294967295.0, true},
        {"--fixed-dt", 0.001, 1, false},
        {"--after", 0, 600, false},
        {"--time-limit", 1, 3600, false},
        {"--gate-time-scale", 0.1, 10, false},
        {"--quality", 6, 11, true},
        {"--start-xp", 0, 55499, true},
    };
    return r;
}

namespace {

// Options every mode takes, and whether each takes a value.
const std::map<std::string, bool> kGlobal = {{"--headless", false}, {"--data-dir", true}};

// The flags a usage text names: "--car N" takes a value, "[--autopilot]" does not.
std::map<std::string, bool> flagsOf(const std::string& usage) {
    std::vector<std::string> words;
    std::istringstream in(usage);
    for (std::string w; in >> w;) words.push_back(w);
    auto strip = [](std::string w) {
        while (!w.empty() && std::strchr("[](),;", w.front())) w.erase(0, 1);
        while (!w.empty() && std::strchr("[](),;", w.back())) w.pop_back();
        return w;
    };
    std::map<std::string, bool> out;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::string w = strip(words[i]);
        if (!w.starts_with("--")) continue;
        // a value follows when the next word is not an option of its own and the flag's bracket,
        // if any, is still open
        bool closed = words[i].ends_with("]") || words[i].ends_with(")");
        // In [--out DIR] the word [--out is still open and DIR starts with a capital, so --out
        // takes a value; [--json] is closed and takes none. Lower-case prose after a flag does not
        // count, json excepted. The sum of the three tests acts as an or.
        bool takes = !closed && i + 1 < words.size() && !words[i + 1].starts_with("[") &&
                     !strip(words[i + 1]).starts_with("--") && !strip(words[i + 1]).empty() &&
                     std::isupper(static_cast<unsigned char>(strip(words[i + 1])[0])) +
                             std::isdigit(static_cast<unsigned char>(strip(words[i + 1])[0])) +
                             (strip(words[i + 1]) == "json") >
                         0;
        // A flag named twice takes a value if either mention shows one.
        out[w] = out[w] || takes;
    }
    return out;
}

std::string trimmed(double v) {
    std::ostringstream o;
    // The default 6 digits would print the seed limit as 4.29497e+09; 12 give 4294967295.
    o << std::setprecision(12) << v;
    return o.str();
}

}  // namespace

void CommandLine::checkFor(const Mode& mode) const {
    auto known = flagsOf(mode.usage);
    // insert keeps existing entries, so the usage text outranks kGlobal.
    known.insert(kGlobal.begin(), kGlobal.end());
    std::set<std::string> seen;
    for (std::size_t i = 0; i < args_.size(); ++i) {
        const std::string& a = args_[i];
        if (!a.starts_with("--"))
            throw std::invalid_argument("unexpected '" + a + "' (values follow their option)");
        if (!seen.insert(a).second) throw std::invalid_argument(a + " is given twice");
        auto it = known.find(a);
        if (it == known.end())
            throw std::invalid_argument(a + " is not an option of " + mode.flag + " (see --help)");
        if (!it->second) continue;
        if (i + 1 >= args_.size() || args_[i + 1].starts_with("--"))
            throw std::invalid_argument(
                a + " needs a value" +
                (i + 1 < args_.size() ? ", not the option " + args_[i + 1] : std::string()));
        // Step over the value so it is not judged as an option: with --car 3 --json, i goes from 0
        // to 2.
        ++i;
    }
    for (auto& r : numericRanges()) {
        auto v = value(r.flag);
        if (!v) continue;
        const std::string range = trimmed(r.min) + " to " + trimmed(r.max);
        std::size_t used = 0;
        double d = 0;
        try {
            d = std::stod(*v, &used);
        } catch (...) {
            used = 0;
        }
        // The negated form refuses nan, which stod can read and which compares false with both
        // bounds.
        if (used != v->size() || !(d >= r.min && d <= r.max) || (r.whole && d != std::floor(d)))
            throw std::invalid_argument(std::string(r.flag) + " expects " +
                                        (r.whole ? "a whole number" : "a number") + " from " + range +
                                        ", got '" + *v + "'");
    }
    if (auto shot = value("--screenshot"); shot && !(shot->size() > 4 && shot->ends_with(".png")))
        throw std::invalid_argument("--screenshot writes PNG only: give a file name ending in .png, not '" +
                                    *shot + "'");
}

std::vector<Mode>& modes() {
    // Built on the first call, so registrations made during static initialisation find a live
    // vector whatever order the files run in.
    static std::vector<Mode> m;
    return m;
}

}  // namespace app
