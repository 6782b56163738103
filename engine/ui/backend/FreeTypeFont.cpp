// FreeType rasteriser and fontconfig look-up for the UI font.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine::ui {

namespace {

// Empty texels kept to the right of and below each glyph, so sampling at its edge doesn't pick up
// a neighbour.
constexpr int Pad = 1;

// Rasterises glyphs on first use into one shared atlas and caches them by face, character and
// size. When the atlas fills up, everything in it is dropped and the generation goes up, so a
// holder of old UVs can tell they are stale. Metrics and kerning hold no atlas positions and
// outlive that.
class FreeTypeFont final : public Font {
  public:
    // Takes ownership of both handles. The face becomes index 0, the fallback for bad indices, so
    // faces_ is never empty.
    FreeTypeFont(FT_Library lib, FT_Face face, std::string path) : lib_(lib), path_(std::move(path)) {
        faces_.push_back({face, 0});
        atlas_ = std::make_shared<Image>();
        atlas_->mipmaps = false;  // drawn 1:1, and rewritten in place with each new glyph
        clearAtlas();
    }
    ~FreeTypeFont() override {
        // Faces go before the library, which would otherwise free them itself and leave these
        // handles dangling.
        for (auto& f : faces_) FT_Done_Face(f.face);
        FT_Done_FreeType(lib_);
    }

    bool addFace(const std::string& path) override {
        FT_Face face;
        if (FT_New_Face(lib_, path.c_str(), 0, &face) != 0) return false;
        faces_.push_back({face, 0});
        return true;
    }
    int faceCount() const override { return static_cast<int>(faces_.size()); }

    // The pointer returned stays valid while the map grows, but not past a later call that clears
    // the atlas.
    const Glyph* glyph(char32_t cp, int px, int faceIndex) override {
        const int fi = clampFace(faceIndex);
        // Face from bit 48, character from bit 16, size in the low 16 bits; a code point needs 21
        // bits, so the fields don't overlap. The face is the one asked for, even if a fallback
        // supplies the glyph.
        std::uint64_t key = (static_cast<std::uint64_t>(fi) << 48) | (static_cast<std::uint64_t>(cp) << 16) |
                            static_cast<std::uint64_t>(px & 0xFFFF);
        if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
        // a character the face lacks comes from the first face that has it (DejaVu is last)
        int from = fi;
        if (FT_Get_Char_Index(faces_[fi].face, cp) == 0)
            for (int k = 0; k < static_cast<int>(faces_.size()); ++k)
                if (FT_Get_Char_Index(faces_[k].face, cp) != 0) {
                    from = k;
                    break;
                }
        FT_Face face = faces_[from].face;
        setSize(from, px);
        // If no face has the character, this loads the requested face's missing-glyph shape. A
        // failure isn't cached, so the next call tries again.
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER) != 0) return nullptr;
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        Glyph g;
        g.size = {w, h};
        g.bearing = {slot->bitmap_left, slot->bitmap_top};
        // FreeType advances are in 1/64 pixel: 640 means 10 pixels.
        g.advance = slot->advance.x / 64.0f;
        // A space has no bitmap: it takes no atlas room but is still cached for its advance.
        if (w > 0 && h > 0) {
            publish();
            int x, y;
            if (!place(w, h, x, y)) {
                // full: start over; texts rebuild their glyphs as they draw
                clearAtlas();
                // Failing on an empty atlas means the glyph is too big to ever fit.
                if (!place(w, h, x, y)) return nullptr;
                setSize(from, px);
                FT_Load_Char(face, cp, FT_LOAD_RENDER);
            }
            auto& px4 = atlas_->rgba;
            for (int row = 0; row < h; ++row)
                for (int col = 0; col < w; ++col) {
                    // Rows are pitch bytes apart, which can be more than the width.
                    std::uint8_t a = bm.buffer[row * bm.pitch + col];
                    std::size_t o = (static_cast<std::size_t>(y + row) * AtlasSize + (x + col)) * 4;
                    // Colour stays white and coverage goes into alpha, matching the cleared
                    // background, so blended edges don't darken.
                    px4[o] = px4[o + 1] = px4[o + 2] = 255;
                    px4[o + 3] = a;
                }
            atlas_->version++;
            g.uv0 = {static_cast<float>(x) / AtlasSize, static_cast<float>(y) / AtlasSize};
            g.uv1 = {static_cast<float>(x + w) / AtlasSize, static_cast<float>(y + h) / AtlasSize};
        }
        return &glyphs_.emplace(key, g).first->second;
    }

    Metrics metrics(int px, int faceIndex) override {
        const int fi = clampFace(faceIndex);
        const int key = (fi << 16) | (px & 0xFFFF);
        if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
        setSize(fi, px);
        const auto& m = faces_[fi].face->size->metrics;
        // Also 1/64 pixel units; the descender is normally negative, below the baseline.
        Metrics r{m.ascender / 64.0f, m.descender / 64.0f, m.height / 64.0f};
        metrics_[key] = r;
        return r;
    }

    float kerning(char32_t l, char32_t r, int px, int faceIndex) override {
        const int fi = clampFace(faceIndex);
        FT_Face face = faces_[fi].face;
        if (!FT_HAS_KERNING(face)) return 0.0f;
        // Six bits of face, 21 for each character and 16 of size fill the 64 bits exactly. Left
        // and right have separate fields because kerning depends on their order.
        std::uint64_t key =
            (static_cast<std::uint64_t>(fi & 0x3F) << 58) | (static_cast<std::uint64_t>(l & 0x1FFFFF) << 37) |
            (static_cast<std::uint64_t>(r & 0x1FFFFF) << 16) | static_cast<std::uint64_t>(px & 0xFFFF);
        if (auto it = kerning_.find(key); it != kerning_.end()) return it->second;
        setSize(fi, px);
        FT_Vector k;
        float v = 0.0f;
        // Zero means success here. A failed look-up leaves 0 and is cached like any other result.
        if (!FT_Get_Kerning(face, FT_Get_Char_Index(face, l), FT_Get_Char_Index(face, r), FT_KERNING_DEFAULT,
                            &k))
            v = k.x / 64.0f;
        kerning_.emplace(key, v);
        return v;
    }

    unsigned generation() const override { return generation_; }
    // The store may have been cleared (engine reset); keep the atlas registered.
    void publish() override {
        // Compared by pointer, so this does nothing while the atlas is still registered.
        if (TextureStore::get(AtlasTexture) != atlas_) TextureStore::put(AtlasTexture, atlas_);
    }

    const std::string& path() const override { return path_; }

  private:
    struct Face {
        FT_Face face;
        int currentPx;
    };
    int clampFace(int f) const { return f > 0 && f < static_cast<int>(faces_.size()) ? f : 0; }
    // A FreeType face holds one size at a time, so this must come before loading glyphs or reading
    // metrics. A width of 0 means the same as the height.
    void setSize(int fi, int px) {
        if (px != faces_[fi].currentPx) {
            FT_Set_Pixel_Sizes(faces_[fi].face, 0, static_cast<FT_UInt>(px));
            faces_[fi].currentPx = px;
        }
    }
    void clearAtlas() {
        atlas_->width = atlas_->height = AtlasSize;
        atlas_->rgba.assign(static_cast<std::size_t>(AtlasSize) * AtlasSize * 4, 0);
        for (std::size_t i = 0; i < atlas_->rgba.size(); i += 4)
            atlas_->rgba[i] = atlas_->rgba[i + 1] = atlas_->rgba[i + 2] = 255;
        atlas_->version++;
        glyphs_.clear();
        // The constructor clears too, so the first generation seen from outside is 1.
        ++generation_;
        shelfX_ = shelfY_ = shelfH_ = 0;
        // one opaque texel at the corner, for untextured shapes drawn with the atlas bound
        atlas_->rgba[3] = 255;
        // Starts the first shelf past the opaque texel and a gap.
        shelfX_ = 2;
    }
    // Packs glyphs left to right on shelves as tall as their tallest glyph. On a fresh atlas a
    // 10x12 glyph lands at (2, 0), moving shelfX_ to 13 and shelfH_ to 13.
    bool place(int w, int h, int& x, int& y) {
        if (w + Pad > AtlasSize || h + Pad > AtlasSize) return false;
        if (shelfX_ + w + Pad > AtlasSize) {
            shelfY_ += shelfH_;
            shelfX_ = 0;
            shelfH_ = 0;
        }
        if (shelfY_ + h + Pad > AtlasSize) return false;
        x = shelfX_;
        y = shelfY_;
        shelfX_ += w + Pad;
        shelfH_ = std::max(shelfH_, h + Pad);
        return true;
    }

    FT_Library lib_;
    std::vector<Face> faces_;
    std::string path_;
    std::shared_ptr<Image> atlas_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<int, Metrics> metrics_;
    std::unordered_map<std::uint64_t, float> kerning_;
    unsigned generation_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
};

}  // namespace

// Each font gets its own library instance. On failure nothing is left open; on success the font
// owns both handles.
std::unique_ptr<Font> openFreeTypeFont(const std::string& path) {
    FT_Library lib;
    if (FT_Init_FreeType(&lib) != 0) return nullptr;
    FT_Face face;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(lib);
        return nullptr;
    }
    return std::make_unique<FreeTypeFont>(lib, face, path);
}

std::string findFontFile(const std::string& family) {
    std::string result;
    // loading the configuration scans every font folder: once per run, not once per face
    static FcConfig* const config = FcInitLoadConfigAndFonts();
    if (!config) return result;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pat) {
        // Fontconfig expects both substitutions before a match. The match is the closest font
        // installed, so it may belong to another family.
        FcConfigSubstitute(config, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        if (FcPattern* match = FcFontMatch(config, pat, &res)) {
            FcChar8* file = nullptr;
            // The file string belongs to the match, so it is copied before the pattern is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                result = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pat);
    }
    return result;
}

void useFreeTypeFonts() {
    setFontBackend({&openFreeTypeFont, &findFontFile});
}

}  // namespace engine::ui
