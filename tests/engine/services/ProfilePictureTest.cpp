// The local service's avatar: the player's initials on a disc of the player's colour.
#include <gtest/gtest.h>

#include "engine/services/ProfilePicture.h"

using namespace engine::services;

namespace {

TEST(ProfilePicture, InitialsOfTheFirstTwoWords) {
    // Any run of blanks or a hyphen parts two words, letters come out as capitals, and a third
    // word is ignored. A name with nothing to take an initial from gives a question mark.
    const std::pair<const char*, const char*> cases[] = {
        {"Ada Lovelace", "AL"},
        {"you", "Y"},
        {"  max   power ", "MP"},
        {"Jean-Luc Picard", "JL"},
        {"r2 d2 unit", "RD"},
        {"!!!", "?"},
        {"", "?"},
    };
    for (auto& [name, want] : cases) EXPECT_EQ(profileInitials(name), want) << name;
}

TEST(ProfilePicture, ADiscWithWhiteLettersAndClearCorners) {
    auto img = makeProfilePicture("Ada Lovelace", 96);
    ASSERT_EQ(img->width, 96);
    ASSERT_EQ(img->height, 96);
    ASSERT_EQ(img->rgba.size(), 96u * 96 * 4);
    // Gives the four bytes of a pixel, with alpha at index 3.
    auto px = [&](int x, int y) { return &img->rgba[(static_cast<std::size_t>(y) * 96 + x) * 4]; };
    EXPECT_EQ(px(0, 0)[3], 0) << "outside the disc is clear";
    EXPECT_EQ(px(95, 95)[3], 0);
    // 40 pixels above the middle, so within the disc, while a corner is about 68 away.
    EXPECT_EQ(px(48, 8)[3], 255) << "inside the disc is opaque";
    int white = 0, coloured = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const auto* p = px(x, y);
            // Pixels that are partly clear, as on a smoothed rim, count neither as letter nor as
            // disc.
            if (p[3] < 255) continue;
            if (p[0] == 255 && p[1] == 255 && p[2] == 255)
                ++white;
            else
                ++coloured;
        }
    EXPECT_GT(white, 300) << "the letters";
    EXPECT_GT(coloured, white) << "the disc round them";
    // the same player keeps the same picture; another name may change colour and letters
    EXPECT_EQ(makeProfilePicture("Ada Lovelace", 96)->rgba, img->rgba);
    EXPECT_NE(makeProfilePicture("Grace Hopper", 96)->rgba, img->rgba);
}

}  // namespace
