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
    int intValue(const std::string& flag, int fallback) const;
    double doubleValue(const std::string& flag, double fallback) const;
    const std::vector<std::string>& args() const { return args_; }

private:
    std::vector<std::string> args_;
};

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
