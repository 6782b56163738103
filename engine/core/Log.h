#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

// The engine log. Lines go to stderr unless a sink is installed (tests capture them that way).
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    // Lines below this level are dropped (the selftest and benches keep the console quiet).
    static void setMinimumLevel(LogLevel level);
    static LogLevel minimumLevel();

    static void setSink(Sink sink);
    static void resetSink();
};

}  // namespace engine
