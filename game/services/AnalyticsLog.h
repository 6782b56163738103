#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace game {

// The local end of the analytics hooks: one JSON object per line, appended to a file in the
// player-data folder ("analytics.logFile" setting, a plain file name; default analytics.log).
// Nothing is sent anywhere. Every line holds "time" (UTC, ISO 8601), "event" and the event's own
// fields; the README lists them.
class AnalyticsLog {
  public:
    static void write(const std::string& event, nlohmann::ordered_json fields = nlohmann::ordered_json::object());
    static std::string path();
    // Where lines go instead of the file (tests); empty restores the file.
    static void setPathForTests(std::string path);
};

}  // namespace game
