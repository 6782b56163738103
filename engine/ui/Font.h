#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

// The UI fonts: the body face and the display face of the theme (engine/ui/UiTheme.h) found through
// fontconfig (or one file for both set with setFontPath), rasterised with FreeType on demand into
// one glyph atlas kept in engine::TextureStore as AtlasTexture, so both faces batch together.
// The atlas is white with coverage in alpha, so the vertex colour tints it.
class Font {
  public:
    static constexpr const char* AtlasTexture = "ui/font";

    struct Glyph {
        vec2 size{0};     // pixels
        vec2 bearing{0};  // left and top of the bitmap from the pen on the baseline (y up)
        float advance = 0;
        vec2 uv0{0}, uv1{0};  // top-left, bottom-right in the atlas
    };
    struct Metrics {
        float ascender = 0, descender = 0, lineHeight = 0;  // pixels
    };

    // The shared font, or null when no font file could be opened (logged once).
    static Font* get();
    // Use this font file instead of asking fontconfig (a setting); resets the atlas.
    static void setFontPath(std::string path);
    static void reset();

    // Faces by index: Body, then Display when one was added (a missing face draws as Body).
    static constexpr int Body = 0, Display = 1;

    virtual ~Font() = default;
    virtual const Glyph* glyph(char32_t codepoint, int pixelSize, int face = Body) = 0;
    virtual Metrics metrics(int pixelSize, int face = Body) = 0;
    virtual float kerning(char32_t left, char32_t right, int pixelSize, int face = Body) = 0;
    virtual const std::string& path() const = 0;
    // Adds a face from a file into the same atlas; false (and nothing added) when it cannot open.
    virtual bool addFace(const std::string& path) = 0;
    virtual int faceCount() const = 0;
    // Bumped when the atlas is cleared (all uvs handed out before are void).
    virtual unsigned generation() const = 0;
    // Makes sure the atlas is in the TextureStore (it may have been cleared); once per frame.
    virtual void publish() = 0;

    // uv of an opaque white texel of the atlas: plain shapes drawn from the atlas batch with text.
    static constexpr int AtlasSize = 2048;
    static constexpr float WhiteU = 0.5f / AtlasSize, WhiteV = 0.5f / AtlasSize;
};

// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view s);

// Where glyphs come from: opens a font file (null when it cannot) and finds the file of a family
// (empty when none). A program chooses it at start-up; without one there is no font, and texts are
// measured as empty and not drawn (the rule tests need no font library).
struct FontBackend {
    std::unique_ptr<Font> (*open)(const std::string& path) = nullptr;
    std::string (*find)(const std::string& family) = nullptr;
};
void setFontBackend(FontBackend backend);

// FreeType glyphs from a file fontconfig finds; defined in its own link target, engine_ui_freetype.
void useFreeTypeFonts();
std::unique_ptr<Font> openFreeTypeFont(const std::string& path);
std::string findFontFile(const std::string& family);

}  // namespace engine::ui
