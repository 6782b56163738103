// The game's look as the widgets draw it: rounded panels with soft edges, the font pairing, the
// painted icons, and the factory helpers that put them on every screen.
#include <set>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/SoftwareRaster.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace uitest;

namespace {

using Image = engine::ui::Image;

class Style : public UiTest {
  protected:
    engine::Image raster(int w, int h) {
        DrawList dl;
        buildDrawList(dl);
        engine::Image img;
        img.width = w;
        img.height = h;
        img.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
        rasterize(dl, img);
        return img;
    }
    static const std::uint8_t* px(const engine::Image& img, int x, int y) {
        return &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    }
};

TEST_F(Style, RoundedPanelsHaveSoftCornersABorderAndBatchWithText) {
    Screen::setSize(320, 180);
    // the panel spans x 60..260, y 40..140 of the screen
    auto* panel = imageBox("Panel", {0, 0}, {200, 100});
    panel->color = {0, 0, 1, 1};
    panel->cornerRadius = 30;
    panel->borderWidth = 4;
    panel->borderColor = {1, 0, 0, 1};
    auto* label = box("Label", {0, -70}, {200, 30})->gameObject().addComponent<Text>();
    label->text = "GO";
    label->fontSize = 24;

    DrawList dl;
    buildDrawList(dl);
    ASSERT_EQ(dl.commands.size(), 1u) << "a rounded panel batches with the text from the atlas";
    engine::Image img;
    img.width = 320;
    img.height = 180;
    img.rgba.assign(320 * 180 * 4, 0);
    rasterize(dl, img);
    struct Probe {
        int x, y;
        int r, b;  // expected red and blue, -1 for "partly covered"
        const char* what;
    } probes[] = {
        {61, 41, 0, 0, "the corner is cut away"},
        {160, 90, 0, 255, "the middle is the fill"},
        {160, 41, 255, 0, "the top edge is the border"},
        {61, 90, 255, 0, "the left edge is the border"},
        {160, 47, 0, 255, "inside the border the fill again"},
    };
    for (const auto& p : probes) {
        const auto* c = px(img, p.x, p.y);
        EXPECT_NEAR(c[0], p.r, 40) << p.what;
        EXPECT_NEAR(c[2], p.b, 40) << p.what;
    }
    // the rounded corner's edge is anti-aliased: some pixels on the arc are only partly covered
    int partial = 0;
    for (int y = 40; y < 70; ++y)
        for (int x = 60; x < 90; ++x) {
            const auto a = px(img, x, y)[3];
            partial += a > 20 && a < 235;
        }
    EXPECT_GT(partial, 10);
}

TEST_F(Style, TheFontPairingGivesFiguresTheDisplayFace) {
    Font* font = Font::get();
    ASSERT_NE(font, nullptr);
    ASSERT_GE(font->faceCount(), 2) << "fonts-open-sans and fonts-roboto-unhinted (scripts/install-deps.sh)";
    Text t;
    struct Case {
        int size;
        Text::Face face;
        int index;
    } cases[] = {
        {20, Text::Face::Auto, Font::Body},
        {theme::DisplayFromSize, Text::Face::Auto, Font::Display},
        {60, Text::Face::Body, Font::Body},
        {18, Text::Face::Display, Font::Display},
    };
    for (const auto& c : cases) {
        t.fontSize = c.size;
        t.face = c.face;
        EXPECT_EQ(t.faceIndex(), c.index) << c.size;
    }
    // the condensed display face sets the same figures narrower than the body face
    t.text = "00:30:50 184";
    t.fontSize = 40;
    t.face = Text::Face::Display;
    const float display = t.preferredWidth();
    t.face = Text::Face::Body;
    const float body = t.preferredWidth();
    EXPECT_LT(display, body * 0.92f);
    // a character neither face has comes from the fallback face, not as an empty box
    const Font::Glyph* star = font->glyph(U'\u2605', 32, Font::Display);
    ASSERT_NE(star, nullptr);
    EXPECT_GT(star->size.x, 10);
}

TEST_F(Style, IconsArePaintedWithSoftEdgesAndEachLooksItsOwn) {
    const Icon icons[] = {Icon::Star, Icon::StarEmpty, Icon::Coin,  Icon::Nitro, Icon::Gate,
                          Icon::Lock, Icon::Trophy,    Icon::Clock, Icon::Speed};
    std::set<std::vector<std::uint8_t>> seen;
    for (Icon icon : icons) {
        auto img = paintIcon(icon, 64);
        ASSERT_EQ(img->width, 64);
        int opaque = 0, partial = 0;
        for (std::size_t i = 3; i < img->rgba.size(); i += 4) {
            opaque += img->rgba[i] > 240;
            partial += img->rgba[i] > 10 && img->rgba[i] <= 240;
        }
        const float share = opaque / (64.0f * 64.0f);
        EXPECT_GT(share, 0.15f) << iconName(icon);
        EXPECT_LT(share, 0.85f) << iconName(icon);
        EXPECT_GT(partial, 40) << iconName(icon) << ": the edge is anti-aliased";
        EXPECT_EQ(img->rgba[3], 0) << iconName(icon) << ": the corners are clear";
        EXPECT_TRUE(seen.insert(img->rgba).second) << iconName(icon) << " looks like another icon";
    }
    // the sprite is painted once into the store and reused
    const std::string name = iconSprite(Icon::Coin);
    auto first = TextureStore::get(name);
    ASSERT_TRUE(first);
    EXPECT_EQ(iconSprite(Icon::Coin), name);
    EXPECT_EQ(TextureStore::get(name), first);
}

TEST_F(Style, FactoryScreensWearTheStyleAndABackdropCoversAWidePhone) {
    Screen::setSize(2340, 1080);
    GameObject* menu = makeCanvas("MenuCanvas");
    makeBackdrop(menu, "Backdrop", {0, 1, 0, 1});
    Button* play = makeButton(menu, "Play", "PLAY", {0, 0}, {240, 90});
    Image* panel = makePanel(menu, "Panel", anchor::TopLeft, {20, -20}, {300, 36});
    Image* coin = makeIcon(&panel->gameObject(), "Coin", Icon::Coin, anchor::Left, {8, 0}, 44);
    Text* figure = makeFigure(menu, "Score", "12", anchor::Center, {0, 100}, {200, 40}, 20);
    step();
    auto* caption = GameObject::find("MenuCanvas/Play/Text")->getComponent<Text>();
    EXPECT_EQ(caption->faceIndex(), Font::Display);
    EXPECT_EQ(figure->faceIndex(), Font::Display);
    auto* playImage = play->getComponent<Image>();
    EXPECT_GT(playImage->cornerRadius, 0);
    EXPECT_GT(playImage->sheen, 0);
    EXPECT_NEAR(panel->cornerRadius, 12, 1e-3);  // a third of its 36-unit height
    EXPECT_EQ(coin->sprite, iconSprite(Icon::Coin));
    EXPECT_FALSE(coin->raycastTarget);
    // the backdrop reaches every edge of the 2340x1080 screen (the canvas is wider than 1280)
    engine::Image img = raster(2340, 1080);
    for (auto [x, y] : {std::pair{1, 1}, {2338, 1}, {1, 1078}, {2338, 1078}, {1170, 1}, {1, 540}})
        EXPECT_GT(px(img, x, y)[1], 200) << x << "," << y;
}

}  // namespace
