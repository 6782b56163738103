/*
 * Holds program-wide settings and the quit flag in one shared state object that the static
 * accessors read and write. The string getters return references into that object, so a later
 * setter or reset() changes what a caller still holding one sees.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

#ifndef GATERUSH_CONTENT_DIR
#define GATERUSH_CONTENT_DIR "content"
#endif

namespace engine {
namespace {
struct AppState {
    std::string version = GATERUSH_VERSION;  // the project version in CMakeLists.txt
    int targetFrameRate = 60;
    bool quit = false;
    bool headless = false;
    std::function<void(std::string_view)> openUrl;
    std::string content = GATERUSH_CONTENT_DIR;
    std::string data = ".";
};
// Built on the first call, so static initialisers in other source files can already use it.
AppState& st() {
    static AppState s;
    return s;
}
}  // namespace

const std::string& Application::version() {
    return st().version;
}
void Application::setVersion(std::string v) {
    st().version = std::move(v);
}
int Application::targetFrameRate() {
    return st().targetFrameRate;
}
void Application::setTargetFrameRate(int fps) {
    st().targetFrameRate = fps;
}
// Only raises a flag: the loop has to poll quitRequested(), and the flag stays up until reset().
void Application::quit() {
    st().quit = true;
}
bool Application::quitRequested() {
    return st().quit;
}
void Application::openURL(std::string_view url) {
    if (st().openUrl)
        st().openUrl(url);
    else
        Log::info(std::string("open URL: ") + std::string(url));
}
void Application::setOpenURLHandler(std::function<void(std::string_view)> h) {
    st().openUrl = std::move(h);
}
const std::string& Application::contentPath() {
    return st().content;
}
void Application::setContentPath(std::string p) {
    st().content = std::move(p);
}
const std::string& Application::persistentDataPath() {
    return st().data;
}
void Application::setPersistentDataPath(std::string p) {
    st().data = std::move(p);
}
bool Application::isHeadless() {
    return st().headless;
}
void Application::setHeadless(bool h) {
    st().headless = h;
}
void Application::reset() {
    // Copied out first because the next assignment overwrites the whole state. The content folder
    // survives a reset; the URL handler is dropped and the data path returns to ".".
    auto content = st().content;
    st() = AppState{};
    st().content = content;
}

}  // namespace engine
