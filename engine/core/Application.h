#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// What the running program tells the game about itself.
class Application {
  public:
    static const std::string& version();
    static void setVersion(std::string v);

    // 0 or less: as fast as the platform allows. The window loop paces frames by it.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);

    static void quit();
    static bool quitRequested();

    // Opening a URL is the platform's business; the desktop build hands it to a handler.
    static void openURL(std::string_view url);
    static void setOpenURLHandler(std::function<void(std::string_view)> handler);

    // Folder holding content/ (design data); set at start-up, defaults to the source tree's.
    static const std::string& contentPath();
    static void setContentPath(std::string path);
    // Folder holding player data (the preference stores).
    static const std::string& persistentDataPath();
    static void setPersistentDataPath(std::string path);

    static bool isHeadless();
    static void setHeadless(bool headless);

    static void reset();
};

}  // namespace engine
