#include "app/CommandLine.h"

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

std::optional<std::string> CommandLine::value(const std::string& flag) const {
    for (std::size_t i = 0; i + 1 < args_.size(); ++i)
        if (args_[i] == flag && args_[i + 1].rfind("--", 0) != 0) return args_[i + 1];
    return std::nullopt;
}

std::string CommandLine::value(const std::string& flag, const std::string& fallback) const {
    auto v = value(flag);
    return v ? *v : fallback;
}

int CommandLine::intValue(const std::string& flag, int fallback) const {
    auto v = value(flag);
    if (!v) return fallback;
    std::size_t used = 0;
    int n = 0;
    try {
        n = std::stoi(*v, &used);
    } catch (...) {
        used = 0;
    }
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

std::vector<Mode>& modes() {
    static std::vector<Mode> m;
    return m;
}

}  // namespace app
