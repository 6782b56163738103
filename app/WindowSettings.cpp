/*
 * Applies --size and --quality in that order, each checked before it takes effect; a refused
 * quality therefore leaves a valid size already stored in the window options.
 */
#include "app/WindowSettings.h"

#include "engine/render/RenderSettings.h"

namespace app {

namespace {
// the levels below are the phones'
constexpr int LowestDesktopLevel = 6;

bool parseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    try {
        std::size_t a = 0, b = 0;
        w = std::stoi(s.substr(0, x), &a);
        h = std::stoi(s.substr(x + 1), &b);
        // Both numbers must use up their whole side: 1280x720 has x at 4, so a is 4 and b is 8 - 4
        // - 1 = 3. 1280x720p fails with b 3 against 4.
        return a == x && b == s.size() - x - 1 && w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
    } catch (...) {
        return false;
    }
}
}  // namespace

bool applyWindowSettings(const CommandLine& cl, engine::WindowOptions& window, std::string& error) {
    if (auto size = cl.value("--size")) {
        int w = 0, h = 0;
        if (!parseSize(*size, w, h)) {
            error = "--size expects WIDTHxHEIGHT (each 16 to 8192, e.g. 1280x720), got '" + *size + "'";
            return false;
        }
        window.width = w;
        window.height = h;
    }
    if (cl.has("--quality")) {
        const auto level = cl.intValue("--quality", 7);
        // Compared as long long, before the cast to int, so a huge number cannot wrap into the
        // range.
        if (level < LowestDesktopLevel || level > engine::QualitySettings::MaxLevel) {
            error = "--quality expects a level from " + std::to_string(LowestDesktopLevel) + " to " +
                    std::to_string(engine::QualitySettings::MaxLevel);
            return false;
        }
        engine::QualitySettings::setQualityLevel(static_cast<int>(level));
    }
    return true;
}

}  // namespace app
