#pragma once
#include <optional>
#include <string>
#include <vector>

namespace app {

// `--flag value` and bare `--flag` options, in the order given.
class CommandLine {
  public:
    CommandLine(int argc, char** argv);
    explicit CommandLine(std::vector<std::string> args);

    bool has(const std::string& flag) const;
    std::optional<std::string> value(const std::string& flag) const;
    std::string value(const std::string& flag, const std::string& fallback) const;
    // Throws std::invalid_argument with a message naming the flag when the value is not a number.
    long long intValue(const std::string& flag, long long fallback) const;
    double doubleValue(const std::string& flag, double fallback) const;
    const std::vector<std::string>& args() const { return args_; }

    // Checks the whole line against the chosen mode before it runs: each flag given once, known to
    // the mode (its usage text names it) or to every mode, with its value where it takes one, and
    // every number inside its documented range (numericRanges()). Throws std::invalid_argument.
    void checkFor(const struct Mode& mode) const;

  private:
    std::vector<std::string> args_;
};

// The documented range of every numeric option (README's command-line table lists the same).
struct NumericRange {
    const char* flag;
    double min, max;
    bool whole;
};
const std::vector<NumericRange>& numericRanges();

// A way of running the program, chosen by its flag (`--selftest`, `--race`, ...).
struct Mode {
    const char* flag;
    const char* usage;
    int (*run)(const CommandLine&);
};

// Modes register from their own files: `static app::ModeRegistration reg{{"--x", "...", &runX}};`
std::vector<Mode>& modes();
struct ModeRegistration {
    explicit ModeRegistration(Mode m) { modes().push_back(m); }
};

}  // namespace app
