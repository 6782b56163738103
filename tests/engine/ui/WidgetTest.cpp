/*
 * Drives the widgets the way a player does and checks what they report and draw. Input tests feed
 * pointer events, run a step so that the event handling sees them, then read listener counts or
 * widget state; drawing tests build a draw list from the live canvases and inspect its commands,
 * vertices or rasterized pixels. Positions given through screenOf are measured from the screen
 * centre with y up, and they hold only while the screen is 1280x720. Listeners capture locals by
 * reference, so those locals must outlive the last step that can fire them.
 */
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/UiTestScene.h"

using namespace uitest;

namespace {

using Image = engine::ui::Image;

class Widgets : public UiTest {};

// Half the length of the cross product of two edges; taking the absolute value makes the result
// independent of the winding order.
float triArea(const Image::Tri& t) {
    vec2 a = t.p[1] - t.p[0], b = t.p[2] - t.p[0];
    return std::abs(a.x * b.y - a.y * b.x) * 0.5f;
}

TEST_F(Widgets, TopMostWidgetWinsTheHit) {
    auto* back = imageBox("back", {0, 0}, {400, 400});
    auto* front = imageBox("front", {50, 0}, {100, 100});
    auto* overlayCanvas = GameObject::create("Overlay");
    overlayCanvas->addComponent<Canvas>()->sortingOrder = 5;
    auto* popup = overlayCanvas->addComponent<Image>();  // a full-screen blocker, hidden for now
    popup->gameObject().setActive(false);

    // The point x = 50 lies in both boxes, -100 only in the back one, and 300 is outside both,
    // since the back box ends at 200.
    EXPECT_EQ(EventSystem::hitTest(screenOf({50, 0})), front);
    EXPECT_EQ(EventSystem::hitTest(screenOf({-100, 0})), back);
    EXPECT_EQ(EventSystem::hitTest(screenOf({300, 0})), nullptr);
    // A graphic that is no raycast target is skipped, and the search goes on to the one beneath
    // it.
    front->raycastTarget = false;
    EXPECT_EQ(EventSystem::hitTest(screenOf({50, 0})), back);
    front->raycastTarget = true;
    // later siblings draw over earlier ones
    front->transform().setAsFirstSibling();
    EXPECT_EQ(EventSystem::hitTest(screenOf({50, 0})), back);
    // a canvas of higher sorting order is on top of everything below it
    popup->gameObject().setActive(true);
    EXPECT_EQ(EventSystem::hitTest(screenOf({50, 0})), popup);
    // ... unless its group lets rays through
    overlayCanvas->addComponent<CanvasGroup>()->blocksRaycasts = false;
    // The popup still covers the screen but is passed over, so the answer comes from the lower
    // canvas, where the back box is now the later sibling.
    EXPECT_EQ(EventSystem::hitTest(screenOf({50, 0})), back);
    // rotated boxes are hit by their true outline, not their bounds
    auto* diamond = imageBox("diamond", {-300, 0}, {100, 100});
    // Turned by 45 degrees, the 100 px square reaches 50 * 1.414 = 70.7 along each axis. A point
    // 65 to the right is therefore inside, although the unrotated box ends at 50. The point (45,
    // 45) is outside, since 45 + 45 is more than 70.7, although it lies within the bounds.
    diamond->transform().setLocalEulerAngles({0, 0, 45});
    EXPECT_EQ(EventSystem::hitTest(screenOf({-300 + 65, 0})), diamond);
    EXPECT_EQ(EventSystem::hitTest(screenOf({-300 + 45, 45})), nullptr);
}

TEST_F(Widgets, ButtonClicksAndListenersCanBeRemoved) {
    auto* img = imageBox("Play", {0, 0}, {200, 80});
    auto* button = img->gameObject().addComponent<Button>();
    button->targetGraphic = img;
    int a = 0, b = 0;
    // The returned id is what removeListener needs to take out this one listener and leave the
    // other in place.
    auto idA = button->onClick.addListener([&] { ++a; });
    button->onClick.addListener([&] { ++b; });
    tap(screenOf({0, 0}));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    button->onClick.removeListener(idA);
    tap(screenOf({0, 0}));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // a tap beside it, a press that slides off, a non-interactable button: no click
    tap(screenOf({150, 0}));
    // The press starts on the button's centre and ends 260 px to the right, well past its half
    // width of 100, so the release does not count as a click.
    Input::feedPointer(0, 640, 360, PointerPhase::Began);
    step();
    Input::feedPointer(0, 900, 360, PointerPhase::Ended);
    step();
    button->interactable = false;
    tap(screenOf({0, 0}));
    EXPECT_EQ(b, 2);
    // The disabled colour is looked for after a step has run with the flag off; it lands on the
    // image set as targetGraphic.
    step();
    EXPECT_EQ(img->tint, button->disabledColor);
    button->interactable = true;
    // The group sits on the canvas object itself, so it blocks the button although the button's
    // own flag is true again.
    canvasObj->addComponent<CanvasGroup>()->interactable = false;
    tap(screenOf({0, 0}));
    EXPECT_EQ(b, 2);
    button->onClick.removeAllListeners();
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
}

TEST_F(Widgets, CopiedButtonsCarryTheirListenersUntilRewired) {
    auto* row = GameObject::createTemplate("Row");
    row->addComponent<RectTransform>()->sizeDelta = {200, 50};
    row->addComponent<Image>();
    auto* tplButton = row->addComponent<Button>();
    tplButton->targetGraphic = row->getComponent<Image>();
    int templateClicks = 0, rowClicks = 0;
    tplButton->onClick.addListener([&] { ++templateClicks; });
    auto* copy = instantiate(*row, &canvasObj->transform());
    auto* b = copy->getComponent<Button>();
    // A reference to something inside the template is redirected to its counterpart in the copy.
    // Without that, the copy would tint the template's image instead of its own.
    EXPECT_EQ(b->targetGraphic.get(), copy->getComponent<Image>());
    EXPECT_EQ(b->onClick.listenerCount(), 1u);
    // The copy starts with the template's listener, so a row that needs its own action must clear
    // the list first or both would fire.
    b->onClick.removeAllListeners();
    b->onClick.addListener([&] { ++rowClicks; });
    tap(screenOf({0, 0}));
    EXPECT_EQ(rowClicks, 1);
    EXPECT_EQ(templateClicks, 0);
    // The two listener lists are separate: clearing the copy's list leaves the template's as it
    // was.
    EXPECT_EQ(tplButton->onClick.listenerCount(), 1u);
}

TEST_F(Widgets, TapShorterThanAFrameStillClicks) {
    auto* button = imageBox("B", {0, 0}, {100, 100})->gameObject().addComponent<Button>();
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    // Both events arrive before a single step has run. The press must not be lost when the release
    // follows at once, so the click shows up one step late: none after the first step, one after
    // the second.
    Input::feedPointer(Input::MouseId, 640, 360, PointerPhase::Began);
    Input::feedPointer(Input::MouseId, 640, 360, PointerPhase::Ended);
    step();
    EXPECT_EQ(clicks, 0);
    step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, ToggleGroupKeepsOneOn) {
    auto* groupObj = box("Group", {0, 0}, {600, 100});
    auto* group = groupObj->gameObject().addComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<int> changes(3, 0);
    for (int i = 0; i < 3; ++i) {
        // The three toggles sit at x = -200, 0 and 200, so a tap at the centre of the screen hits
        // the one with index 1.
        auto* img =
            imageBox("T" + std::to_string(i), {-200.0f + 200 * i, 0}, {100, 100}, &groupObj->gameObject());
        auto* check = imageBox("Check", {0, 0}, {50, 50}, &img->gameObject());
        auto* t = img->gameObject().addComponent<Toggle>();
        t->graphic = check;
        t->setGroup(group);
        // The index is captured by value because the loop variable is gone by the time the
        // listener runs; the vector is captured by reference and outlives the taps.
        t->onValueChanged.addListener([&, i](bool) { ++changes[i]; });
        toggles.push_back(t);
    }
    toggles[0]->setIsOn(true);
    tap(screenOf({0, 0}));  // the middle one
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[0]->graphic->enabled());
    EXPECT_TRUE(toggles[1]->graphic->enabled());
    // Toggle 0 changed twice, on by code and then off through the group, toggle 1 once by the tap,
    // and toggle 2 not at all.
    EXPECT_EQ(changes, (std::vector<int>{2, 1, 0}));
    // the only one on cannot be tapped off unless the group allows it
    tap(screenOf({0, 0}));
    EXPECT_TRUE(toggles[1]->isOn());
    group->allowSwitchOff = true;
    tap(screenOf({0, 0}));
    EXPECT_FALSE(group->anyTogglesOn());
    // The silent setter still updates the group's view of which toggles are on, but leaves the
    // listener's count at 0.
    toggles[2]->setIsOnWithoutNotify(true);
    EXPECT_EQ(changes[2], 0);
    EXPECT_EQ(group->activeToggles(), std::vector<Toggle*>{toggles[2]});
    group->setAllTogglesOff(false);
    EXPECT_FALSE(group->anyTogglesOn());
    // a copied row keeps its group and check mark within the copy
    auto* copy = instantiate(*toggles[0]);
    // The group lies outside the copied object, so the copy keeps pointing at the same one and
    // joins it as a fourth member. The check mark lies inside, so that reference moves to the
    // copy's own child.
    EXPECT_EQ(copy->group(), group);
    EXPECT_EQ(group->toggles().size(), 4u);
    copy->setIsOn(true);
    // Exclusivity crosses over to the copy: turning on an original member turns the copy off, even
    // though allowSwitchOff is still set.
    toggles[1]->setIsOn(true);
    EXPECT_FALSE(copy->isOn());
    EXPECT_EQ(copy->graphic.get(),
              copy->gameObject().transform().find("Check")->gameObject().getComponent<Image>());
}

TEST_F(Widgets, SliderValueFillAndDrag) {
    auto* track = box("Slider", {0, 0}, {200, 20});
    auto* fillArea = box("Fill Area", {0, 0}, {0, 0}, &track->gameObject());
    fillArea->stretchToParent();
    auto* fill = box("Fill", {0, 0}, {0, 0}, &fillArea->gameObject());
    fill->gameObject().addComponent<Image>();
    auto* slider = track->gameObject().addComponent<Slider>();
    // Hit tests find images, so the track needs one of its own for presses outside the fill to
    // reach the slider.
    track->gameObject().addComponent<Image>();
    slider->fillRect = fill;
    // The slider shows its value by moving the fill's anchors, so any size added here would make
    // the bar longer than the value.
    slider->fillRect->sizeDelta = vec2(0);
    slider->minValue = 10;
    slider->maxValue = 20;
    std::vector<float> seen;
    slider->onValueChanged.addListener([&](float v) { seen.push_back(v); });

    struct Case {
        // Values outside 10 to 20 are clamped before they are stored and reported: 25 becomes 20
        // and -3 becomes 10, which is also what the listener records.
        float set, value, normalized;
    } cases[] = {{15, 15, 0.5f}, {25, 20, 1}, {-3, 10, 0}};
    for (auto& c : cases) {
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.value);
        EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized);
        EXPECT_FLOAT_EQ(fill->anchorMax.x, c.normalized);
    }
    EXPECT_EQ(seen, (std::vector<float>{15, 20, 10}));
    slider->setValueWithoutNotify(12);
    EXPECT_EQ(seen.size(), 3u);
    // pressing at three quarters of the track, then dragging to its end
    tap(screenOf({50, 0}));
    // The track spans x = -100 to 100, so a press at 50 is (50 + 100) / 200 = 0.75 of the way,
    // giving 10 + 0.75 * 10 = 17.5.
    EXPECT_NEAR(slider->value(), 17.5f, 1e-3);
    // The drag ends 50 px beyond the track, and the value stops at the maximum.
    drag(screenOf({-50, 0}), screenOf({150, 0}));
    EXPECT_FLOAT_EQ(slider->value(), 20);
    slider->wholeNumbers = true;
    slider->setValue(13.6f);
    EXPECT_FLOAT_EQ(slider->value(), 14);
    // Rounding has to be off again for the next check: a quarter of the range is 12.5, which whole
    // numbers could not hold.
    slider->wholeNumbers = false;
    slider->direction = Slider::Direction::RightToLeft;
    // From right to left the fill keeps its right end and moves its left one, so a quarter starts
    // at 1 - 0.25 = 0.75.
    slider->setNormalizedValue(0.25f);
    EXPECT_FLOAT_EQ(fill->anchorMin.x, 0.75f);
}

TEST_F(Widgets, RadialFillSweepsFromTheOrigin) {
    auto* img = imageBox("Ring", {0, 0}, {100, 100});
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = Image::Origin::Top;
    // The rectangle is relative to the centred pivot and runs from -50 to 50 on both axes, so the
    // signs of a point tell its quadrant.
    Rect r = img->rectTransform()->rect();
    // on a square the shown area grows linearly at each eighth of a turn
    for (float f : {0.0f, 0.125f, 0.25f, 0.5f, 0.625f, 0.875f, 1.0f}) {
        img->fillAmount = f;
        float area = 0;
        // Each eighth of a turn is a right triangle with two legs of 50, so 1250 in area; 0.625 is
        // five of them, 6250. Between the eighths the area does not grow evenly with the angle,
        // which is why only these fractions are tried.
        for (auto& t : img->fillTriangles(r)) area += triArea(t);
        EXPECT_NEAR(area, f * 100 * 100, 0.5f) << f;
    }
    // clockwise from the top: a quarter covers the upper-right quadrant only
    img->fillAmount = 0.25f;
    for (auto& t : img->fillTriangles(r))
        for (vec2 p : t.p) EXPECT_TRUE(p.x >= -1e-3f && p.y >= -1e-3f) << p.x << "," << p.y;
    // The same quarter swept the other way lands in the upper-left quadrant, so only the sign of x
    // changes.
    img->fillClockwise = false;
    for (auto& t : img->fillTriangles(r))
        for (vec2 p : t.p) EXPECT_TRUE(p.x <= 1e-3f && p.y >= -1e-3f);
    // bars
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillOrigin = Image::Origin::Left;
    // A bar filled to 0.3 from the left ends at -50 + 30 = -20 and covers 30 * 100 = 3000.
    img->fillAmount = 0.3f;
    auto tris = img->fillTriangles(r);
    float maxX = -1e9f, area = 0;
    for (auto& t : tris) {
        area += triArea(t);
        for (vec2 p : t.p) maxX = std::max(maxX, p.x);
    }
    EXPECT_NEAR(area, 3000, 0.5f);
    EXPECT_NEAR(maxX, -20, 1e-3);
}

TEST_F(Widgets, DrawListBatchesClipsAndFades) {
    Screen::setSize(1280, 720);
    imageBox("a", {0, 0}, {100, 100});
    imageBox("b", {0, 0}, {50, 50});
    auto* sprite = imageBox("sprite", {200, 0}, {50, 50});
    sprite->sprite = "ui/test-sprite";
    auto* faded = imageBox("faded", {-200, 0}, {50, 50});
    // At alpha 0 the box yields no quad at all, as the command count below confirms.
    faded->gameObject().addComponent<CanvasGroup>()->alpha = 0;
    auto* label = box("label", {0, -200}, {400, 60})->gameObject().addComponent<Text>();
    label->text = "GO!";
    label->fontSize = 40;

    DrawList dl;
    buildDrawList(dl);
    EXPECT_EQ(dl.screenWidth, 1280);
    ASSERT_NE(Font::get(), nullptr) << "the UI font (DejaVu) is installed by scripts/install-deps.sh";
    // plain a + b (drawn from the atlas's white texel), the sprite, the text
    ASSERT_EQ(dl.commands.size(), 3u);
    // Plain boxes use the font atlas's white texel, so both share one command of 2 * 6 = 12
    // indices. The text uses the same texture but comes after the sprite, and joining it to the
    // first command would change the drawing order.
    EXPECT_EQ(dl.commands[0].texture, Font::AtlasTexture);
    EXPECT_EQ(dl.commands[0].indexCount, 12u);
    EXPECT_EQ(dl.vertices[0].uv, vec2(Font::WhiteU, Font::WhiteV));
    EXPECT_EQ(dl.commands[1].texture, "ui/test-sprite");
    EXPECT_EQ(dl.commands[2].texture, Font::AtlasTexture);
    EXPECT_EQ(dl.commands[2].indexCount, 3u * 6u);
    auto atlas = TextureStore::get(Font::AtlasTexture);
    ASSERT_TRUE(atlas);
    int covered = 0;
    // Starting at 3 and moving by 4 visits just the alpha bytes of the RGBA data, which shows that
    // glyphs were really painted into the atlas.
    for (std::size_t i = 3; i < atlas->rgba.size(); i += 4) covered += atlas->rgba[i] > 128;
    EXPECT_GT(covered, 100);
    // glyph quads sit inside the label's box
    for (std::uint32_t i = 0; i < dl.commands[2].indexCount; ++i) {
        // Vertices are reached through the index buffer, from the command's first index on. The
        // label is centred at (640, 560) and measures 400x60, hence the limits 440 to 840 and 530
        // to 590.
        vec2 p = dl.vertices[dl.indices[dl.commands[2].firstIndex + i]].pos;
        EXPECT_TRUE(p.x > 440 && p.x < 840 && p.y > 530 && p.y < 590) << p.x << "," << p.y;
    }

    // a half-faded group halves the alpha of everything under it
    auto* half = box("half", {0, 300}, {50, 50});
    half->gameObject().addComponent<CanvasGroup>()->alpha = 0.5f;
    auto* inHalf = imageBox("inHalf", {0, 0}, {10, 10}, &half->gameObject());
    inHalf->color = {1, 0, 0, 0.8f};
    buildDrawList(dl);
    // The box was created last and so is drawn last, which puts its vertices at the end; its alpha
    // is 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(dl.vertices.back().color.a, 0.4f, 1e-6);
    // The box has to be gone before the next list is built, or its quad would be counted there
    // too.
    destroy(&half->gameObject());
    step();

    // a masked viewport clips what lies in it
    auto* view = box("view", {0, 200}, {100, 40});
    view->gameObject().addComponent<RectMask>();
    imageBox("item", {0, 0}, {300, 300}, &view->gameObject());
    label->text = "GO";  // changed text is laid out again
    buildDrawList(dl);
    // The clipped item uses the atlas like the text before it, but a different clip rectangle
    // forces a command of its own.
    ASSERT_EQ(dl.commands.size(), 4u);
    EXPECT_EQ(dl.commands[2].indexCount, 2u * 6u);
    EXPECT_TRUE(dl.commands[3].clipped);
    // The view's centre is at (640, 160) on the screen, so its 100x40 box starts at x = 590 and y
    // = 140.
    EXPECT_EQ(dl.commands[3].clip, (ClipRect{590, 140, 100, 40}));
    // The item reaches 150 px to each side, so this point would hit it if the mask, which ends at
    // 50, did not cut hits as well as drawing.
    EXPECT_EQ(EventSystem::hitTest(screenOf({120, 200})), nullptr);  // outside the mask
}

TEST_F(Widgets, ScrollRectDragsContentWithinBounds) {
    auto* view = box("View", {0, 0}, {200, 200});
    // Once the list has scrolled, the second drag begins where no item lies, and this image is
    // what receives the press.
    view->gameObject().addComponent<Image>();
    view->gameObject().addComponent<RectMask>();
    auto* content = box("Content", {0, 0}, {200, 1000}, &view->gameObject());
    // Content hung from the view's top edge has y = 0 at the top of the list and y = 1000 - 200 =
    // 800 at its end.
    content->anchorMin = content->anchorMax = {0.5f, 1};
    content->pivot = {0.5f, 1};
    auto* scroll = view->gameObject().addComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    // Without inertia the content stays where the finger left it, so the offsets can be compared
    // exactly.
    scroll->inertia = false;
    auto* item = imageBox("Item", {0, -50}, {200, 100}, &content->gameObject());
    item->rectTransform()->anchorMin = item->rectTransform()->anchorMax = {0.5f, 1};
    auto* button = item->gameObject().addComponent<Button>();
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });

    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);
    // dragging up by 300 px reveals lower items; a drag is not a click on the item under it
    drag(screenOf({0, 50}), screenOf({0, 350}), 6);
    EXPECT_NEAR(content->anchoredPosition.y, 300, 1e-3);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 300.0f / 800, 1e-4);
    // past the end it stops at the bottom
    drag(screenOf({0, -90}), screenOf({0, 1000}), 4);
    // The finger moves 1090 px, which would take the content from 300 to 1390, but the scroll
    // range ends at 800.
    EXPECT_NEAR(content->anchoredPosition.y, 800, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
    scroll->setVerticalNormalizedPosition(1);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3);
    // Back at the top, the item again covers y = 0 to 100, so the same spot that started the first
    // drag now gives a click.
    tap(screenOf({0, 50}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, ScrollRectKeepsGlidingAfterAFlick) {
    auto* view = box("View", {0, 0}, {200, 200});
    view->gameObject().addComponent<Image>();
    // The long content leaves 3800 px of travel, so the glide is not cut short by the end of the
    // list.
    auto* content = box("Content", {0, 0}, {200, 4000}, &view->gameObject());
    content->anchorMin = content->anchorMax = {0.5f, 1};
    content->pivot = {0.5f, 1};
    auto* scroll = view->gameObject().addComponent<ScrollRect>();
    scroll->content = content;
    drag(screenOf({0, -80}), screenOf({0, 80}), 4);
    // The position at release must be read before further steps run, since the content goes on
    // moving by itself from here.
    float released = content->anchoredPosition.y;
    EXPECT_GT(scroll->velocity().y, 100);
    step(10);
    EXPECT_GT(content->anchoredPosition.y, released + 10);
    float v = scroll->velocity().y;
    step(10);
    EXPECT_LT(scroll->velocity().y, v);
}

}  // namespace

#include "engine/ui/DrivingButton.h"

namespace {

TEST_F(Widgets, DrivingButtonsHoldWhileTouchedAndReleaseWhenHidden) {
    auto* gas = imageBox("Gas", {300, 0}, {100, 100})->gameObject().addComponent<DrivingButton>();
    gas->button = DrivingControls::Button::Gas;
    auto* left = imageBox("Left", {-300, 0}, {100, 100})->gameObject().addComponent<DrivingButton>();
    // The pointers below use raw screen pixels: 940 is 640 + 300 and 340 is 640 - 300.
    left->button = DrivingControls::Button::Left;
    // two fingers at once
    Input::feedPointer(1, 940, 360, PointerPhase::Began);
    Input::feedPointer(2, 340, 360, PointerPhase::Began);
    step();
    DrivingInput in = DrivingControls::read();
    EXPECT_EQ(in.throttle, 1);
    EXPECT_EQ(in.steer, -1);
    // Each button follows its own pointer id, so lifting the second finger centres the steering
    // while the gas stays down.
    Input::feedPointer(2, 340, 360, PointerPhase::Ended);
    step();
    EXPECT_EQ(DrivingControls::read().steer, 0);
    EXPECT_EQ(DrivingControls::read().throttle, 1);
    // The first finger is never lifted, yet hiding the button lets go of the gas at once, with no
    // step in between. Otherwise the throttle would stay on with no button left to release it.
    gas->gameObject().setActive(false);
    EXPECT_EQ(DrivingControls::read().throttle, 0);
}

}  // namespace

#include "engine/ui/Scrollbar.h"

namespace {

TEST_F(Widgets, ScrollbarFollowsAndDrivesTheView) {
    auto* view = box("View", {0, 0}, {200, 200});
    view->gameObject().addComponent<Image>();
    auto* content = box("Content", {0, 0}, {200, 800}, &view->gameObject());
    content->anchorMin = content->anchorMax = {0.5f, 1};
    content->pivot = {0.5f, 1};
    auto* barObj = box("Bar", {150, 0}, {20, 200});
    barObj->gameObject().addComponent<Image>();
    auto* handle = box("Handle", {0, 0}, {0, 0}, &barObj->gameObject());
    auto* bar = barObj->gameObject().addComponent<Scrollbar>();
    bar->handleRect = handle;
    auto* scroll = view->gameObject().addComponent<ScrollRect>();
    scroll->content = content;
    scroll->verticalScrollbar = bar;
    // The bar takes its size and value from the view during a step, so one is needed before they
    // are read.
    step();
    // The handle's share is the visible part of the content, 200 / 800 = 0.25. At value 1 it fills
    // the top quarter of the bar, so its lower anchor is at 0.75.
    EXPECT_FLOAT_EQ(bar->size(), 0.25f);
    EXPECT_FLOAT_EQ(bar->value(), 1);
    EXPECT_FLOAT_EQ(handle->anchorMin.y, 0.75f);
    scroll->setVerticalNormalizedPosition(0.5f);
    step();
    EXPECT_FLOAT_EQ(bar->value(), 0.5f);
    // pressing the bar's lower end scrolls the view to the bottom
    tap(screenOf({150, -99}));
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);
    // The bottom of the list is 800 - 200 = 600 from its top, and the bar's press moved the
    // content there.
    EXPECT_NEAR(content->anchoredPosition.y, 600, 1e-3);
}

}  // namespace

#include <cstdlib>
#include <fstream>

#include "engine/ui/SoftwareRaster.h"

namespace {

// Counts pixels of a screen region that are near a colour.
int countNear(const engine::Image& img, int x0, int y0, int x1, int y1, vec3 rgb) {
    // The upper limits are exclusive, so neighbouring regions share no pixel.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
            // The distance is taken in RGB scaled to 0..1, with alpha left out. Against pure blue,
            // a blue of 230 is 0.098 away and counts, while 200 is 0.216 away and does not, so dim
            // edge pixels drop out.
            if (glm::length(vec3(p[0], p[1], p[2]) / 255.0f - rgb) < 0.15f) ++n;
        }
    return n;
}

TEST_F(Widgets, DrawListRastersToTheExpectedPixels) {
    Screen::setSize(320, 180);
    auto* panel = imageBox("Panel", {0, 0}, {200, 100});
    panel->color = {0, 0, 1, 1};
    auto* label = box("Label", {0, 0}, {200, 100}, &panel->gameObject())->gameObject().addComponent<Text>();
    label->text = "88";
    label->fontSize = 60;
    label->alignment = Text::Anchor::MiddleCenter;
    label->color = {1, 1, 0, 1};
    auto* ring = imageBox("Ring", {-130, 60}, {40, 40});
    ring->color = {1, 0, 0, 1};
    ring->type = Image::Type::Filled;
    ring->fillAmount = 0.5f;  // clockwise from the top: the right half

    DrawList dl;
    buildDrawList(dl);
    engine::Image img;
    img.width = 320;
    img.height = 180;
    // The picture starts fully zeroed, so pixels that nothing draws on match none of the colours
    // counted below.
    img.rgba.assign(320 * 180 * 4, 0);
    rasterize(dl, img);
    // The dump is written only when the variable is set. It has no header: 320 * 180 * 4 = 230400
    // bytes, so the viewer must be told the size.
    if (const char* out = std::getenv("GATERUSH_UI_DUMP")) {  // raw RGBA for eyeballing
        std::ofstream(out, std::ios::binary)
            .write(reinterpret_cast<const char*>(img.rgba.data()), img.rgba.size());
    }
    // the panel spans x 60..260, y 40..140; the text sits in its middle, yellow on blue
    EXPECT_GT(countNear(img, 60, 40, 100, 140, {0, 0, 1}), 3800);
    int yellow = countNear(img, 60, 40, 260, 140, {1, 1, 0});
    EXPECT_GT(yellow, 300);
    EXPECT_EQ(countNear(img, 0, 0, 320, 40, {1, 1, 0}), 0);
    EXPECT_GT(countNear(img, 100, 50, 220, 130, {1, 1, 0}), yellow * 0.95);
    // the ring (centre 30, 30) shows its right half only
    EXPECT_GT(countNear(img, 31, 10, 50, 50, {1, 0, 0}), 700);
    EXPECT_EQ(countNear(img, 10, 10, 29, 50, {1, 0, 0}), 0);
}

}  // namespace

#include "engine/ui/UiFactory.h"

namespace {

TEST_F(Widgets, FactoryBuildsScreensReachableByChildPaths) {
    GameObject* menu = makeCanvas("MenuCanvas");
    auto* top = makeRect(menu, "Top Menu", {0, -10}, {600, 80}, {0.5f, 1});
    makeText(&top->gameObject(), "TotalCoin", "1,250", {200, 0}, {150, 40});
    Button* play = makeButton(menu, "Play", "PLAY", {0, 0}, {240, 90});
    Slider* volume = makeSlider(menu, "Volume", {0, -150}, {300, 30}, true);
    Toggle* tilt = makeToggle(menu, "Tilt", {0, -250}, {40, 40});
    step();
    auto* coin = GameObject::find("MenuCanvas/Top Menu/TotalCoin");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->getComponent<Text>()->text, "1,250");
    EXPECT_EQ(GameObject::find("MenuCanvas/Play/Text")->getComponent<Text>()->text, "PLAY");
    int clicks = 0;
    play->onClick.addListener([&] { ++clicks; });
    // The point is off centre but within the button's half size of 120 by 45, so the whole box is
    // shown to react and not just its middle.
    tap(screenOf({100, 30}));  // the label does not take the tap from its button
    EXPECT_EQ(clicks, 1);
    // the top menu hangs from the top edge
    auto k = top->screenCorners();
    EXPECT_NEAR(k[1].y, 10, 1e-3);
    volume->setValue(0.5f);
    // The handle's anchors follow the value, as the fill's do, so half the range puts it at half
    // the track.
    EXPECT_FLOAT_EQ(volume->handleRect->anchorMin.x, 0.5f);
    EXPECT_FALSE(tilt->graphic->enabled());
    tap(screenOf({0, -250}));
    EXPECT_TRUE(tilt->isOn());
    EXPECT_TRUE(tilt->graphic->enabled());
}

}  // namespace

#include "engine/render/ScreenDraw.h"

namespace {

TEST_F(Widgets, CanvasesReachTheRenderersOverlay) {
    imageBox("box", {0, 0}, {100, 100});
    DrawList frame;
    ScreenDraw::collect(frame);
    ASSERT_FALSE(frame.commands.empty());
    EXPECT_EQ(frame.commands[0].indexCount, 6u);
    // after an engine reset the next canvas adds the UI again, once
    engine::Engine::reset();
    // The screen and the canvas are set up again by hand after the reset, and the fixture's canvas
    // pointers are not used from here on.
    Screen::setSize(1280, 720);
    auto* c = GameObject::create("C");
    c->addComponent<Canvas>();
    auto* g = GameObject::create("I", &c->transform());
    g->addComponent<RectTransform>();
    g->addComponent<Image>();
    // The second, empty canvas guards against the UI being collected once per canvas. Equal quads
    // share a command, so a repeat would show as 12 indices rather than 6.
    GameObject::create("C2")->addComponent<Canvas>();
    ScreenDraw::collect(frame);
    EXPECT_EQ(frame.commands.size(), 1u);
    EXPECT_EQ(frame.commands[0].indexCount, 6u);
}

}  // namespace
