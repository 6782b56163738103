/*
 * Breaks UTF-8 text into lines, places a quad for each visible glyph and emits the quads against
 * the font atlas. Layout happens in the widget's own units with metrics from a rasterised pixel
 * size, which Sizer converts. populate caches the quads in layout_ and rebuilds them only when an
 * input changes; screen transform and colour are applied afresh on every call.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/DrawListBuilder.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiTheme.h"

namespace engine::ui {

namespace {

struct Line {
    std::u32string chars;
    float width = 0;
};

// Metrics of one pixel size expressed in own units (pixels / scale).
struct Sizer {
    Font* font;
    int px;
    float inv;  // own units per pixel
    int face = Font::Body;

    float advance(char32_t c, char32_t prev) const {
        // Without a font, rough proportions of the pixel size stand in, so the preferred size
        // still comes out plausible.
        if (!font) return px * 0.6f * inv;
        // prev is 0 at the start of a line, where there is no pair to kern.
        float k = prev ? font->kerning(prev, c, px, face) : 0.0f;
        const Font::Glyph* g = font->glyph(c, px, face);
        return ((g ? g->advance : 0.0f) + k) * inv;
    }
    float lineHeight() const { return font ? font->metrics(px, face).lineHeight * inv : px * 1.2f * inv; }
    float ascender() const { return font ? font->metrics(px, face).ascender * inv : px * 0.9f * inv; }
};

float widthOf(const std::u32string& s, const Sizer& z) {
    float w = 0;
    char32_t prev = 0;
    for (char32_t c : s) {
        w += z.advance(c, prev);
        prev = c;
    }
    return w;
}

// Breaks at newlines; with a width limit also between words (or inside a word too long to fit).
std::vector<Line> layoutLines(const std::u32string& text, const Sizer& z, float maxWidth) {
    std::vector<Line> lines;
    std::u32string cur;
    auto flush = [&] {
        lines.push_back({cur, widthOf(cur, z)});
        cur.clear();
    };
    std::size_t i = 0;
    // Runs one step past the last character so the final line is flushed too. Empty text therefore
    // yields one empty line, and a trailing newline adds one.
    while (i <= text.size()) {
        if (i == text.size()) {
            flush();
            break;
        }
        char32_t c = text[i];
        if (c == U'\r') {  // Windows line ends
            ++i;
            continue;
        }
        if (c == U'\n') {
            flush();
            ++i;
            continue;
        }
        if (maxWidth <= 0) {
            cur.push_back(c);
            ++i;
            continue;
        }
        // next word (with its leading spaces)
        std::size_t j = i;
        while (j < text.size() && text[j] == U' ') ++j;
        while (j < text.size() && text[j] != U' ' && text[j] != U'\n') ++j;
        std::u32string word = text.substr(i, j - i);
        // An empty line accepts a word of any width, otherwise an overlong word would never be
        // placed. The small tolerance keeps rounding errors from wrapping text that just fits.
        if (cur.empty() || widthOf(cur + word, z) <= maxWidth + 1e-3f) {
            cur += word;
            // a single word wider than the box: cut it where it overflows
            while (widthOf(cur, z) > maxWidth + 1e-3f && cur.size() > 1) {
                // Finds the longest prefix that fits but keeps at least one character, so every
                // pass shortens the remainder and the loop ends even in a very narrow box.
                std::size_t k = cur.size();
                while (k > 1 && widthOf(cur.substr(0, k), z) > maxWidth + 1e-3f) --k;
                std::u32string rest = cur.substr(k);
                cur.resize(k);
                flush();
                cur = rest;
            }
            i = j;
        } else {
            // The word is not consumed here: i moves to its first letter and the next pass puts it
            // on the empty line. With room for three equal-width characters, "aa bb" becomes "aa"
            // and "bb".
            flush();
            std::size_t s = i;
            while (s < j && text[s] == U' ') ++s;  // a wrapped line starts at its word
            i = s;
        }
    }
    return lines;
}

Sizer sizerFor(int fontSize, float scale, int face) {
    // A zero or collapsed scale would give no usable pixel size, so it counts as 1.
    scale = scale > 1e-4f ? scale : 1.0f;
    int px = std::clamp(static_cast<int>(std::lround(fontSize * scale)), 1, 512);
    // big sizes share rasterisations (a step of 4 or 8 pixels is invisible there), so texts of
    // many sizes do not crowd the atlas
    if (px >= 96)
        px = (px + 4) / 8 * 8;
    else if (px >= 40)
        px = (px + 2) / 4 * 4;
    // inv is taken from the rounded px, so the text keeps its intended size: fontSize 45 drawn at
    // 44 pixels is stretched by 45 / 44.
    return {Font::get(), px, static_cast<float>(fontSize) / px, face};
}

}  // namespace

namespace {
std::u32string prepared(const std::string& s) {
    std::u32string u = decodeUtf8(s);
    // Tabs become single spaces before layout, so they also count as places to break a line.
    for (auto& c : u)
        if (c == U'\t') c = U' ';
    return u;
}
}  // namespace

int Text::faceIndex() const {
    if (face == Face::Display || (face == Face::Auto && fontSize >= theme::DisplayFromSize))
        return Font::Display;
    return Font::Body;
}

float Text::preferredWidth() const {
    // Measured at scale 1, so the preferred size does not depend on the current canvas scale.
    Sizer z = sizerFor(fontSize, 1.0f, faceIndex());
    float w = 0;
    for (auto& l : layoutLines(prepared(text), z, 0)) w = std::max(w, l.width);
    return w;
}

float Text::preferredHeight() const {
    Sizer z = sizerFor(fontSize, 1.0f, faceIndex());
    auto lines = layoutLines(prepared(text), z, 0);
    // There is at least one line even for empty text, so the height does not drop to zero with the
    // text.
    return lines.size() * z.lineHeight() * lineSpacing;
}

void Text::populate(DrawListBuilder& out, const Affine& toScreen, const Rect& rect, float alpha) {
    vec4 col = drawColor(alpha);
    if (col.a <= 0.0f || text.empty()) return;
    Font* font = Font::get();
    if (!font) return;
    // The length of the matrix's first column is the x scale, and a rotation does not change it.
    float scale = glm::length(vec2(toScreen[0]));  // pixels per own unit
    Sizer z = sizerFor(fontSize, scale, faceIndex());
    Layout& L = layout_;
    // Glyph coordinates in the atlas hold for one font generation only, hence its place in the
    // comparison. A change of scale matters only once it leads to another px.
    bool same = L.generation == font->generation() && L.px == z.px && L.fontSize == fontSize &&
                L.face == z.face && L.alignment == alignment && L.wrap == wrap &&
                L.lineSpacing == lineSpacing && L.rect.x == rect.x && L.rect.y == rect.y &&
                L.rect.width == rect.width && L.rect.height == rect.height && L.text == text;
    if (!same) {
        L.quads.clear();
        auto lines = layoutLines(prepared(text), z, wrap ? rect.width : 0);
        float lh = z.lineHeight() * lineSpacing;
        float total = lines.size() * lh;
        int a = static_cast<int>(alignment);
        // Relies on the order of Anchor, three columns by three rows: MiddleRight is 5, so h = 2
        // (right) and v = 1 (middle).
        int h = a % 3, v = a / 3;
        float top = v == 0 ? rect.y + rect.height : v == 1 ? rect.center().y + total * 0.5f : rect.y + total;
        // Y grows upwards: the first baseline lies one ascender below the top, and each further
        // line subtracts lh.
        float baseline = top - z.ascender();
        for (auto& line : lines) {
            float x = h == 0   ? rect.x
                      : h == 1 ? rect.x + (rect.width - line.width) * 0.5f
                               : rect.x + rect.width - line.width;
            char32_t prev = 0;
            for (char32_t c : line.chars) {
                if (prev) x += font->kerning(prev, c, z.px, z.face) * z.inv;
                const Font::Glyph* g = font->glyph(c, z.px, z.face);
                // Glyphs without a bitmap, such as a space, get no quad but still advance x below.
                if (g && g->size.x > 0 && g->size.y > 0) {
                    float l = x + g->bearing.x * z.inv, t = baseline + g->bearing.y * z.inv;
                    L.quads.push_back(
                        {{l, t - g->size.y * z.inv}, {l + g->size.x * z.inv, t}, g->uv0, g->uv1});
                }
                if (g) x += g->advance * z.inv;
                prev = c;
            }
            baseline -= lh;
        }
        // glyphs added above may have filled and cleared the atlas: lay out again next frame
        L.generation = font->generation();
        L.text = text;
        L.px = z.px;
        L.fontSize = fontSize;
        L.face = z.face;
        L.alignment = alignment;
        L.wrap = wrap;
        L.lineSpacing = lineSpacing;
        L.rect = rect;
    }
    // Emitted before the text itself, so the glyphs are drawn over their outline.
    if (outlineWidth > 0 && outlineColor.a > 0) {
        vec4 oc = outlineColor;
        oc.a *= col.a;  // fades with the text
        // eight offset copies in screen pixels: at least one pixel, whatever the canvas scale
        const float d = std::max(1.0f, outlineWidth * scale);
        const vec2 dirs[8] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                              {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};
        for (const vec2& dir : dirs)
            for (const GlyphQuad& q : L.quads) {
                vec2 off = dir * d;
                vec2 p[4] = {apply(toScreen, q.lo) + off, apply(toScreen, {q.lo.x, q.hi.y}) + off,
                             apply(toScreen, q.hi) + off, apply(toScreen, {q.hi.x, q.lo.y}) + off};
                // Corners run lower-left, upper-left, upper-right, lower-right, while uv0 is the
                // glyph's top-left; the lower-left corner therefore pairs uv0.x with uv1.y.
                vec2 uv[4] = {{q.uv0.x, q.uv1.y}, q.uv0, {q.uv1.x, q.uv0.y}, q.uv1};
                out.addQuad(Font::AtlasTexture, p, uv, oc);
            }
    }
    for (const GlyphQuad& q : L.quads) {
        vec2 p[4] = {apply(toScreen, q.lo), apply(toScreen, {q.lo.x, q.hi.y}), apply(toScreen, q.hi),
                     apply(toScreen, {q.hi.x, q.lo.y})};
        vec2 uv[4] = {{q.uv0.x, q.uv1.y}, q.uv0, {q.uv1.x, q.uv0.y}, q.uv1};
        out.addQuad(Font::AtlasTexture, p, uv, col);
    }
}

}  // namespace engine::ui
