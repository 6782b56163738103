/*
 * Builds UI objects in code by stacking small helpers: makeRect creates the object and its
 * RectTransform, makeStretched re-anchors such a box to fill its parent, and the others add
 * graphics and controls on top. Styling comes after the box has its size, because stylePanel reads
 * that size to limit the corner radius. The composite controls wire their parts together before
 * returning, so a caller gets a button, slider or toggle whose references are already set.
 */
#include "engine/ui/UiFactory.h"

#include "engine/ui/CanvasScaler.h"

namespace engine::ui {

GameObject* makeCanvas(const std::string& name, vec2 reference, int sortingOrder) {
    auto* go = GameObject::create(name);
    go->addComponent<RectTransform>();
    go->addComponent<Canvas>()->sortingOrder = sortingOrder;
    auto* s = go->addComponent<CanvasScaler>();
    s->referenceResolution = reference;
    return go;
}

RectTransform* makeRect(GameObject* parent, const std::string& name, vec2 pos, vec2 size, vec2 anchor) {
    auto* go = GameObject::create(name, parent ? &parent->transform() : nullptr);
    auto* rt = go->addComponent<RectTransform>();
    // One point serves as both anchors and as the pivot, so sizeDelta is the box's real size and
    // pos moves that same point: anchor {1, 1} with pos {-20, -10} puts the top-right corner 20
    // left of and 10 below the parent's.
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

RectTransform* makeStretched(GameObject* parent, const std::string& name, float inset) {
    // Once the anchors sit at opposite corners, sizeDelta is added to the parent's size. The pivot
    // stays central, so an inset of 10 in a parent 200 wide gives -20: a box 180 wide with 10 free
    // on either side.
    auto* rt = makeRect(parent, name, {0, 0}, {-2 * inset, -2 * inset});
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    return rt;
}

Image* makeImage(GameObject* parent, const std::string& name, vec2 pos, vec2 size, vec4 color,
                 const std::string& sprite) {
    auto* img = makeRect(parent, name, pos, size)->gameObject().addComponent<Image>();
    img->color = color;
    img->sprite = sprite;
    return img;
}

Text* makeText(GameObject* parent, const std::string& name, const std::string& text, vec2 pos, vec2 size,
               int fontSize, Text::Anchor alignment) {
    auto* t = makeRect(parent, name, pos, size)->gameObject().addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = alignment;
    return t;
}

Button* makeButton(GameObject* parent, const std::string& name, const std::string& label, vec2 pos, vec2 size,
                   vec4 color) {
    Image* img = makeImage(parent, name, pos, size, color);
    stylePanel(img, theme::ButtonRadius, true);
    auto* b = img->gameObject().addComponent<Button>();
    b->targetGraphic = img;
    auto* t = makeStretched(&img->gameObject(), "Text")->gameObject().addComponent<Text>();
    t->text = label;
    // Truncated to a whole number and never below 10: a button 50 high gets 22, while one 20 high
    // would get 9 and is raised to 10.
    t->fontSize = static_cast<int>(std::max(10.0f, size.y * 0.45f));
    t->alignment = Text::Anchor::MiddleCenter;
    t->face = Text::Face::Display;
    t->color = theme::Ink;
    // The caption covers the whole button, so it must not catch the taps meant for the image
    // below.
    t->raycastTarget = false;
    return b;
}

Image* makePanel(GameObject* parent, const std::string& name, vec2 anchor, vec2 pos, vec2 size, vec4 color) {
    auto* img = makeRect(parent, name, pos, size, anchor)->gameObject().addComponent<Image>();
    img->color = color;
    img->raycastTarget = false;
    stylePanel(img);
    return img;
}

void stylePanel(Image* image, float radius, bool raised) {
    if (!image) return;
    const auto* rt = image->getComponent<RectTransform>();
    // Read once, so a box resized later keeps its old radius. A 90 by 30 panel is capped at 10; a
    // stretched box with an inset has a negative size here and takes the radius uncapped.
    const vec2 size = rt ? rt->sizeDelta : vec2(0);
    const float side = std::min(size.x, size.y);
    // a third of the smaller side keeps small boxes boxes; stretched ones (size 0) keep the radius
    image->cornerRadius = side > 0 ? std::min(radius, side / 3.0f) : radius;
    image->edgeSoftness = 0;  // one screen pixel
    // A flat panel is not bare: it keeps 0.4 of the sheen and a border of 1.
    image->sheen = raised ? theme::Sheen : theme::Sheen * 0.4f;
    image->borderWidth = raised ? 1.5f : 1.0f;
    image->borderColor = theme::Edge;
}

Image* makeIcon(GameObject* parent, const std::string& name, Icon icon, vec2 anchor, vec2 pos, float size,
                vec4 tint) {
    auto* img = makeRect(parent, name, pos, {size, size}, anchor)->gameObject().addComponent<Image>();
    // iconSprite also paints the texture when the store lacks it, so the name can be resolved from
    // here on.
    img->sprite = iconSprite(icon);
    img->color = tint;
    img->preserveAspect = true;
    img->raycastTarget = false;
    return img;
}

Text* makeFigure(GameObject* parent, const std::string& name, const std::string& text, vec2 anchor, vec2 pos,
                 vec2 size, int fontSize, vec4 color, float outline) {
    Text* t = makeLabel(parent, name, text, anchor, pos, size, fontSize, color, outline);
    t->face = Text::Face::Display;
    return t;
}

Image* makeBackdrop(GameObject* parent, const std::string& name, vec4 color) {
    auto* img = makeStretched(parent, name)->gameObject().addComponent<Image>();
    img->color = color;
    return img;
}

Text* addLabel(GameObject* box, const std::string& text, int fontSize, vec4 color, float outline) {
    // The text goes on the box itself, not on a child, so it shares the box's rect and moves with
    // it.
    auto* t = box->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = Text::Anchor::MiddleCenter;
    t->raycastTarget = false;
    t->outlineWidth = outline;
    return t;
}

Text* makeLabel(GameObject* parent, const std::string& name, const std::string& text, vec2 anchor, vec2 pos,
                vec2 size, int fontSize, vec4 color, float outline) {
    return addLabel(&makeRect(parent, name, pos, size, anchor)->gameObject(), text, fontSize, color, outline);
}

Button* makeAnchoredButton(GameObject* parent, const std::string& name, const std::string& caption,
                           vec2 anchor, vec2 pos, vec2 size, std::function<void()> onClick, vec4 color) {
    Button* b = makeButton(parent, name, caption, pos, size, color);
    auto* rt = b->getComponent<RectTransform>();
    // makeButton centres its box, so the anchors and pivot are moved afterwards; the stored
    // position stays the same and now counts from the new anchor.
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    b->onClick.removeAllListeners();
    // An empty function is left out, since calling one throws std::bad_function_call when the
    // event is invoked.
    if (onClick) b->onClick.addListener(std::move(onClick));
    return b;
}

Slider* makeSlider(GameObject* parent, const std::string& name, vec2 pos, vec2 size, bool withHandle) {
    auto* root = makeRect(parent, name, pos, size);
    // a pill-shaped track with a cyan fill and a round white handle
    auto* bg = makeStretched(&root->gameObject(), "Background")->gameObject().addComponent<Image>();
    bg->color = {0.02f, 0.03f, 0.07f, 0.9f};
    bg->cornerRadius = size.y * 0.5f;
    bg->borderWidth = 1;
    bg->borderColor = theme::Edge;
    auto* area = makeStretched(&root->gameObject(), "Fill Area");
    auto* fill = makeStretched(&area->gameObject(), "Fill");
    auto* fillImage = fill->gameObject().addComponent<Image>();
    fillImage->color = theme::Cool;
    fillImage->cornerRadius = size.y * 0.5f;
    fillImage->sheen = theme::Sheen;
    auto* s = root->gameObject().addComponent<Slider>();
    s->fillRect = fill;
    s->targetGraphic = bg;
    if (withHandle) {
        auto* slide = makeStretched(&root->gameObject(), "Handle Slide Area");
        // The knob is as wide as the bar is high: a bar 24 high gets a knob 24 wide.
        auto* h = makeRect(&slide->gameObject(), "Handle", {0, 0}, {size.y, 0});
        auto* knob = h->gameObject().addComponent<Image>();
        knob->cornerRadius = size.y;  // a circle: capped at half the side
        knob->sheen = theme::Sheen;
        s->handleRect = h;
    }
    // Comes after fillRect and handleRect are assigned, so the slider has both when it is handed
    // its own value again.
    s->setValueWithoutNotify(s->value());
    return s;
}

Toggle* makeToggle(GameObject* parent, const std::string& name, vec2 pos, vec2 size) {
    Image* box = makeImage(parent, name, pos, size, {0.2f, 0.24f, 0.36f, 1});
    stylePanel(box, theme::SmallRadius, true);
    // The mark measures 0.6 of the box, 24 in a box of 40, and its corner radius is scaled by the
    // same factor.
    Image* check = makeImage(&box->gameObject(), "Checkmark", {0, 0}, size * 0.6f, theme::Accent);
    check->cornerRadius = theme::SmallRadius * 0.6f;
    check->sheen = theme::Sheen;
    check->raycastTarget = false;
    auto* t = box->gameObject().addComponent<Toggle>();
    t->targetGraphic = box;
    t->graphic = check;
    // A new Toggle is off, so the mark starts hidden to match; later changes go through
    // Toggle::showGraphic.
    check->setEnabled(false);
    return t;
}

}  // namespace engine::ui
