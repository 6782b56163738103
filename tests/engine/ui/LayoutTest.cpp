/*
 * Checks the geometry behind the UI against exact numbers: anchored boxes, nested rotation and
 * scale, canvas scaling, stacked lists and inherited group state. Each test builds boxes on the
 * fixture's 1280x720 canvas, sets fields on them and reads the result back. Canvas coordinates run
 * y up from the centre while screen pixels run y down from the top left, so expected y values
 * change sign between the two.
 */
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace uitest;

namespace {

class Layout : public UiTest {};

void expectNear(vec2 a, vec2 b, float eps = 0.01f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(Layout, AnchorsPivotAndPositionGiveTheScreenBox) {
    // With split anchors, size is added to the anchor span: in the last case the width is 1280 -
    // 40 = 1240, centred, so it runs from 20 to 1260.
    struct Case {
        vec2 anchorMin, anchorMax, pivot, pos, size;
        vec2 topLeft, bottomRight;  // expected screen pixels
    } cases[] = {
        // centred box
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335}, {690, 385}},
        // anchored to the lower-left corner, pivot there too
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 650}, {110, 700}},
        // top-right corner, pivot top-right, moved in
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {1170, 10}, {1270, 60}},
        // stretched over the full width with 20 px margins, 40 high at the top
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 40}, {20, 0}, {1260, 40}},
    };
    for (auto& c : cases) {
        auto* rt = box("b", c.pos, c.size);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        auto k = rt->screenCorners();  // lower-left, upper-left, upper-right, lower-right
        expectNear(k[1], c.topLeft);
        expectNear(k[3], c.bottomRight);
        destroy(&rt->gameObject());
        step();
    }
}

TEST_F(Layout, ChildrenFollowParentRotationAndScale) {
    auto* parent = box("parent", {0, 0}, {200, 200});
    auto* child = box("child", {50, 0}, {10, 10}, &parent->gameObject());
    // The midpoint of two opposite corners is the centre at any rotation, and the corners are read
    // afresh on each call.
    auto centre = [&] {
        auto k = child->screenCorners();
        return (k[0] + k[2]) * 0.5f;
    };
    parent->setRotation(90);  // counter-clockwise: the child at +x moves to +y (up the screen)
    expectNear(centre(), screenOf({0, 50}));
    parent->setRotation(0);
    // Scale applies to the child's offset as well as its size: 50 becomes 100 and the 10 wide box
    // becomes 20 wide.
    parent->setScale({2, 2});
    expectNear(centre(), screenOf({100, 0}));
    auto k = child->screenCorners();
    EXPECT_NEAR(k[2].x - k[0].x, 20, 1e-3);
    EXPECT_NEAR(parent->rotation(), 0, 1e-3);
    // Angles are read back within one positive turn, so -30 returns as 330.
    parent->setRotation(-30);
    EXPECT_NEAR(parent->rotation(), 330, 1e-3);
}

TEST_F(Layout, CanvasScalerFitsPhoneResolutions) {
    auto* scaler = canvasObj->addComponent<CanvasScaler>();
    scaler->referenceResolution = {1280, 720};
    struct Case {
        int w, h;
        float match, factor;
    } cases[] = {{1280, 720, 0.5f, 1},  {2560, 1440, 0.5f, 2},   {1920, 1080, 0, 1.5f},
                 {2400, 1080, 1, 1.5f}, {2400, 1080, 0, 1.875f}, {640, 360, 0.5f, 0.5f}};
    // Only 2400x1080 tells the axes apart: match 0 takes the width ratio 2400 / 1280 = 1.875,
    // match 1 the height ratio 1080 / 720 = 1.5.
    for (auto& c : cases) {
        Screen::setSize(c.w, c.h);
        scaler->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-3) << c.w << "x" << c.h;
    }
    // a full-screen box covers the screen whatever the factor
    Screen::setSize(2400, 1080);
    // The match value is still 0.5 from the last case, so here the two unequal ratios are really
    // blended.
    auto* full = box("full", {0, 0}, {0, 0});
    full->stretchToParent();
    auto k = full->screenCorners();
    expectNear(k[1], {0, 0});
    expectNear(k[3], {2400, 1080});
}

TEST_F(Layout, PreferredSizeAndStackedLists) {
    auto* list = box("List", {0, 0}, {300, 10});
    // With the pivot on the top edge, the list grows downwards when its height is fitted, and its
    // top stays at the canvas centre.
    list->pivot = {0.5f, 1};
    auto* group = list->gameObject().addComponent<LayoutGroup>();
    group->spacing = 5;
    // The order is left, right, top, bottom: the rows get 300 - 10 - 10 = 280 of width, and 20 is
    // added above the first one.
    group->padding = {10, 10, 20, 0};
    group->childForceExpandWidth = true;
    group->fitContent = true;
    for (int i = 0; i < 3; ++i) {
        auto* row = box("Row" + std::to_string(i), {0, 0}, {50, 40}, &list->gameObject());
        // The preferred height of 60 wins over the row's own 40, which shifts the row after it.
        if (i == 1) row->gameObject().addComponent<LayoutElement>()->preferredHeight = 60;
    }
    group->layout();
    EXPECT_NEAR(list->rect().height, 20 + 40 + 5 + 60 + 5 + 40, 1e-3);
    auto* row2 = list->transform().find("Row2")->gameObject().getComponent<RectTransform>();
    // the list's top edge is at the canvas centre; row 2 starts 20 + 40 + 5 + 60 + 5 below it
    expectNear(row2->screenCorners()[1], {640 - 150 + 10, 360 + 130});
    EXPECT_NEAR(row2->rect().width, 280, 1e-3);

    auto* label = box("Label", {0, 0}, {10, 10});
    auto* text = label->gameObject().addComponent<Text>();
    text->fontSize = 20;
    text->text = "Hello";
    float w1 = text->preferredWidth();
    text->text = "Hello Hello";
    // The second string holds the word twice plus a space, hence strictly more than double.
    EXPECT_GT(text->preferredWidth(), 2 * w1);
    text->text = "a";
    float h1 = text->preferredHeight();
    EXPECT_GT(h1, 20 * 0.9f);
    text->text = "a\nb\nc";
    EXPECT_NEAR(text->preferredHeight(), 3 * h1, 1e-3);
    EXPECT_NEAR(label->preferredSize().y, text->preferredHeight(), 1e-3);
}

TEST_F(Layout, CanvasGroupAlphaAndInteractableCascade) {
    auto* outer = box("outer", {0, 0}, {100, 100});
    auto* inner = box("inner", {0, 0}, {50, 50}, &outer->gameObject());
    auto* leaf = box("leaf", {0, 0}, {10, 10}, &inner->gameObject());
    auto* g1 = outer->gameObject().addComponent<CanvasGroup>();
    auto* g2 = inner->gameObject().addComponent<CanvasGroup>();
    g1->alpha = 0.5f;
    g2->alpha = 0.5f;
    EXPECT_NEAR(groupStateOf(leaf->gameObject()).alpha, 0.25f, 1e-6);
    g1->interactable = false;
    EXPECT_FALSE(groupStateOf(leaf->gameObject()).interactable);
    g2->ignoreParentGroups = true;
    auto s = groupStateOf(leaf->gameObject());
    EXPECT_NEAR(s.alpha, 0.5f, 1e-6);
    EXPECT_TRUE(s.interactable);
    // Disabling the group also cancels its ignoreParentGroups. Alpha is 0.5 either way, now taken
    // from the outer group, so the interactable check is what proves the switch.
    g2->setEnabled(false);  // a disabled group counts for nothing
    EXPECT_NEAR(groupStateOf(leaf->gameObject()).alpha, 0.5f, 1e-6);
    EXPECT_FALSE(groupStateOf(leaf->gameObject()).interactable);
}

}  // namespace
