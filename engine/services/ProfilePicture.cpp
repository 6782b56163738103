/*
 * Draws an avatar in memory: a disc coloured by a hash of the name, with one or two initials on it
 * from a built-in bitmap font. profileInitials reduces the name to characters the font can look
 * up, and makeProfilePicture scales their cells to the picture and samples each pixel several
 * times for smooth edges. There is no randomness or changing state, so the same name and size give
 * the same pixels.
 */
#include "engine/services/ProfilePicture.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>

namespace engine::services {

namespace {

// 5x7 capitals and digits, one row a byte (bit 4 is the left column).
using Glyph = std::array<std::uint8_t, 7>;
// Never returns null: a character other than A to Z or 0 to 9 gets the question mark. Lower case
// has no glyphs, so callers pass capitals, as profileInitials produces.
const Glyph* glyphFor(char c) {
    static const Glyph letters[26] = {
        {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // A
        {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},  // B
        {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E},  // C
        {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},  // D
        {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},  // E
        {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},  // F
        {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F},  // G
        {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // H
        {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},  // I
        {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},  // J
        {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11},  // K
        {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},  // L
        {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11},  // M
        {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},  // N
        {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},  // O
        {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},  // P
        {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D},  // Q
        {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},  // R
        {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E},  // S
        {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},  // T
        {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},  // U
        {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},  // V
        {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A},  // W
        {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},  // X
        {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04},  // Y
        {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},  // Z
    };
    static const Glyph digits[10] = {
        {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
        {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
        {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
        {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
        {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
        {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
        {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
        {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
        {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
        {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
    };
    static const Glyph question = {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04};
    if (c >= 'A' && c <= 'Z') return &letters[c - 'A'];
    if (c >= '0' && c <= '9') return &digits[c - '0'];
    return &question;
}

// Colours deep enough for white letters.
const std::array<std::array<std::uint8_t, 3>, 8> kDiscColours = {{
    {{0xD3, 0x2F, 0x2F}},
    {{0x1E, 0x88, 0xE5}},
    {{0x43, 0xA0, 0x47}},
    {{0x8E, 0x24, 0xAA}},
    {{0xF5, 0x7C, 0x00}},
    {{0x00, 0x89, 0x7B}},
    {{0x39, 0x49, 0xAB}},
    {{0xC2, 0x18, 0x5B}},
}};

// The multiplication is meant to wrap at 32 bits. Reading the bytes as unsigned char keeps those
// above 127 from being sign-extended before the XOR.
std::uint32_t nameHash(const std::string& s) {
    std::uint32_t h = 2166136261u;  // FNV-1a: stable from run to run
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace

std::string profileInitials(const std::string& name) {
    std::string out;
    bool inWord = false;
    // A word is a run of letters and digits, and any other byte ends it, so "O'Neil" gives "ON".
    // The unsigned type matters, since isalnum is undefined for negative values.
    for (unsigned char c : name) {
        const bool word = std::isalnum(c) != 0;
        if (word && !inWord) out += static_cast<char>(std::toupper(c));
        inWord = word;
        // Two initials are the most the layout in makeProfilePicture is sized for.
        if (out.size() == 2) break;
    }
    return out.empty() ? "?" : out;
}

std::shared_ptr<Image> makeProfilePicture(const std::string& name, int size) {
    size = std::clamp(size, 16, 1024);
    auto img = std::make_shared<Image>();
    img->width = img->height = size;
    // All zero is fully transparent; pixels outside the disc are left that way.
    img->rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
    // Changing the number or order of the colours gives existing names a different disc.
    const auto& disc = kDiscColours[nameHash(name) % kDiscColours.size()];
    const std::string initials = profileInitials(name);

    // the letters on a grid of cells: 5 wide each, one cell apart, 7 high, centred
    const int letters = static_cast<int>(initials.size());
    // One letter is 5 cells wide, two are 5 + 1 + 5 = 11.
    const int gridW = letters * 5 + (letters - 1);
    // A single letter gets larger cells. At size 96 it has 7.2 pixels per cell and is 36 wide and
    // 50.4 high; two letters have 4.8 and are 52.8 wide and 33.6 high, which stays inside the
    // disc.
    const float cell = static_cast<float>(size) * (letters == 1 ? 0.075f : 0.05f);
    const float left = (static_cast<float>(size) - cell * static_cast<float>(gridW)) * 0.5f;
    const float top = (static_cast<float>(size) - cell * 7.0f) * 0.5f;
    // Tells whether a point in pixels falls on a lit cell of a letter.
    auto letterAt = [&](float x, float y) {
        const int gx = static_cast<int>(std::floor((x - left) / cell));
        const int gy = static_cast<int>(std::floor((y - top) / cell));
        // Points off the grid must be turned away before gx and gy are used as indices.
        if (x < left || y < top || gx >= gridW || gy >= 7) return false;
        // Each letter takes 6 cells with its gap: gx = 8 is letter 1, column 2, read by shifting
        // the row right by 2. Column 5 is the gap.
        const int letter = gx / 6, column = gx % 6;
        if (column == 5) return false;
        const Glyph& g = *glyphFor(initials[static_cast<std::size_t>(letter)]);
        return ((g[static_cast<std::size_t>(gy)] >> (4 - column)) & 1) != 0;
    };

    const float r = static_cast<float>(size) * 0.5f;
    constexpr int kSub = 4;  // samples per pixel and axis: soft edges on the disc and the letters
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            int inDisc = 0, inLetter = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    // Samples sit at the centres of a 4 by 4 grid, so the first in a pixel is
                    // 0.125 from its edge.
                    const float x = static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSub;
                    const float y = static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSub;
                    if ((x - r) * (x - r) + (y - r) * (y - r) > r * r) continue;
                    ++inDisc;
                    if (letterAt(x, y)) ++inLetter;
                }
            // Also keeps the division below from dividing by zero.
            if (inDisc == 0) continue;
            // The share of white is taken from the samples inside the disc, not all 16, because
            // alpha alone carries the coverage at the rim. With 8 samples in the disc and 2 of
            // them on a letter, white is 0.25 and alpha rounds to 128; a red of 211 becomes 222.
            const float white = static_cast<float>(inLetter) / static_cast<float>(inDisc);
            std::uint8_t* p = &img->rgba[(static_cast<std::size_t>(py) * size + px) * 4];
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = static_cast<std::uint8_t>(
                    std::lround(disc[static_cast<std::size_t>(ch)] * (1 - white) + 255.0f * white));
            p[3] = static_cast<std::uint8_t>(std::lround(255.0f * inDisc / (kSub * kSub)));
        }
    return img;
}

}  // namespace engine::services
