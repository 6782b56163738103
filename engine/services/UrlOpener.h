#pragma once
#include <functional>
#include <string>

namespace engine::services {

// True for an address that may be handed to the system's opener: http or https, a host of
// letters, digits, dots and dashes, an optional port, and a path/query/fragment of plain URL
// characters only (no blanks, quotes, backslashes, shell or control characters; "%" with two hex
// digits). At most 2048 characters.
bool isSafeWebAddress(const std::string& url);

// Opens web addresses (the store page) outside the game. Without a launcher (headless runs,
// tests, scripts) the request is logged and remembered instead of opened; the desktop game
// installs the system opener. An address that fails the check is refused and logged.
class UrlOpener {
  public:
    // Starts the opener for `url` without waiting for it; false when it could not be started.
    using Launcher = std::function<bool(const std::string& url)>;

    // True when the address passed the check and was opened or logged for opening.
    static bool open(const std::string& url);
    static void setLauncher(Launcher launcher);
    // xdg-open, started by posix_spawnp with the address as its one argument (no shell); the
    // finished openers are reaped on later calls, never waited for.
    static void useSystemOpener();

    // What was asked for last (passed the check), and how many such requests this run.
    static const std::string& lastRequest();
    static int requestCount();

    static void ResetStatics();
};

}  // namespace engine::services
