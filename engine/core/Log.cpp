/*
 * Drops lines below the minimum level and hands the rest either to an installed sink or to stderr.
 * The level helpers all go through write. The sink and level are function-local statics, so they
 * exist even when another static initialiser logs first.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
Log::Sink& sink() {
    static Log::Sink s;
    return s;
}
LogLevel& minLevel() {
    static LogLevel l = LogLevel::Info;
    return l;
}
const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning:
            return "Warning: ";
        case LogLevel::Error:
            return "Error: ";
        default:
            return "";
    }
}
}  // namespace

void Log::info(std::string_view m) {
    write(LogLevel::Info, m);
}
void Log::warning(std::string_view m) {
    write(LogLevel::Warning, m);
}
void Log::error(std::string_view m) {
    write(LogLevel::Error, m);
}

void Log::write(LogLevel level, std::string_view message) {
    if (level < minLevel()) return;
    if (sink()) {
        sink()(level, message);
        return;
    }
    // A string_view need not end in a null, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(message.size()), message.data());
}

void Log::setMinimumLevel(LogLevel level) {
    minLevel() = level;
}
LogLevel Log::minimumLevel() {
    return minLevel();
}
void Log::setSink(Sink s) {
    sink() = std::move(s);
}
void Log::resetSink() {
    sink() = nullptr;
}

}  // namespace engine
