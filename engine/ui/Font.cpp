/*
 * Keeps one shared font, loaded on first request, and decodes UTF-8 into code points. The tried
 * flag remembers the attempt, so a failed search is logged once and not at every request. Setting
 * a backend or path, or a reset, destroys the font and clears the flag; the next request loads
 * again, and pointers handed out before must no longer be used.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/ui/UiTheme.h"

namespace engine::ui {

namespace {
struct State {
    std::unique_ptr<Font> font;
    std::string overridePath;
    bool tried = false;
    FontBackend backend;
};
State& st() {
    // never destroyed: components reach it from their destructors during static teardown
    static State& s = *new State;
    return s;
}
}  // namespace

Font* Font::get() {
    auto& s = st();
    // Without a backend the attempt is not marked, so a backend set later still gets its chance.
    if (!s.tried && s.backend.open) {
        s.tried = true;
        const bool pinned = !s.overridePath.empty();
        std::string path = pinned ? s.overridePath : s.backend.find(theme::BodyFamily);
        if (path.empty())
            Log::error(
                "ui: no font found (install fonts-open-sans or fonts-dejavu-core); texts are not drawn");
        else if (!(s.font = s.backend.open(path)))
            Log::error("ui: cannot open font file " + path + "; texts are not drawn");
        // one pinned file serves both faces; otherwise the display face, or the body face in its stead
        if (s.font && !pinned) {
            std::string display = s.backend.find(theme::DisplayFamily);
            if (display.empty() || display == path || !s.font->addFace(display)) {
                Log::warning("ui: no display face (install fonts-roboto-unhinted); figures use " + path);
                // Adding the body file again gives the font its second face, so the fallback below
                // is still added after a body and display pair.
                s.font->addFace(path);
            }
            // characters the pair lacks (symbols, arrows) come from DejaVu
            std::string fallback = s.backend.find("DejaVu Sans");
            if (!fallback.empty() && fallback != path) s.font->addFace(fallback);
        }
    }
    return s.font.get();
}

void setFontBackend(FontBackend backend) {
    auto& s = st();
    s.backend = backend;
    s.font.reset();
    s.tried = false;
}

void Font::setFontPath(std::string path) {
    auto& s = st();
    s.overridePath = std::move(path);
    s.font.reset();
    s.tried = false;
}

void Font::reset() {
    // The pinned path and the backend survive, so the next request uses the same sources.
    auto& s = st();
    s.font.reset();
    s.tried = false;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        std::size_t len;
        char32_t cp;
        if (b < 0x80)
            len = 1, cp = b;
        else if ((b >> 5) == 6)
            len = 2, cp = b & 0x1F;
        else if ((b >> 4) == 14)
            len = 3, cp = b & 0x0F;
        else if ((b >> 3) == 30)
            len = 4, cp = b & 0x07;
        else
            len = 0, cp = 0;
        // The sequence must fit in the rest of the input. For C3 A9 the lead leaves cp = 3, and
        // the loop below makes it (3 << 6) | 0x29 = 0xE9.
        bool ok = len > 0 && i + len <= s.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 2)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3F);
        }
        // Only one byte is skipped, so decoding picks up again at the next valid lead: E2 82 41
        // gives two replacement characters and then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

}  // namespace engine::ui
