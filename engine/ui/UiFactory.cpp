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
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

RectTransform* makeStretched(GameObject* parent, const std::string& name, float inset) {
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
    auto* b = img->gameObject().addComponent<Button>();
    b->targetGraphic = img;
    auto* t = makeStretched(&img->gameObject(), "Text")->gameObject().addComponent<Text>();
    t->text = label;
    t->fontSize = static_cast<int>(std::max(10.0f, size.y * 0.45f));
    t->alignment = Text::Anchor::MiddleCenter;
    t->raycastTarget = false;
    return b;
}

Image* makePanel(GameObject* parent, const std::string& name, vec2 anchor, vec2 pos, vec2 size, vec4 color) {
    auto* img = makeRect(parent, name, pos, size, anchor)->gameObject().addComponent<Image>();
    img->color = color;
    img->raycastTarget = false;
    return img;
}

Text* addLabel(GameObject* box, const std::string& text, int fontSize, vec4 color, float outline) {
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
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    b->onClick.removeAllListeners();
    if (onClick) b->onClick.addListener(std::move(onClick));
    return b;
}

Slider* makeSlider(GameObject* parent, const std::string& name, vec2 pos, vec2 size, bool withHandle) {
    auto* root = makeRect(parent, name, pos, size);
    auto* bg = makeStretched(&root->gameObject(), "Background")->gameObject().addComponent<Image>();
    bg->color = {0.15f, 0.15f, 0.15f, 0.8f};
    auto* area = makeStretched(&root->gameObject(), "Fill Area");
    auto* fill = makeStretched(&area->gameObject(), "Fill");
    fill->gameObject().addComponent<Image>()->color = {0, 0.92f, 1, 1};
    auto* s = root->gameObject().addComponent<Slider>();
    s->fillRect = fill;
    s->targetGraphic = bg;
    if (withHandle) {
        auto* slide = makeStretched(&root->gameObject(), "Handle Slide Area");
        auto* h = makeRect(&slide->gameObject(), "Handle", {0, 0}, {size.y, 0});
        h->gameObject().addComponent<Image>();
        s->handleRect = h;
    }
    s->setValueWithoutNotify(s->value());
    return s;
}

Toggle* makeToggle(GameObject* parent, const std::string& name, vec2 pos, vec2 size) {
    Image* box = makeImage(parent, name, pos, size, {1, 1, 1, 1});
    Image* check = makeImage(&box->gameObject(), "Checkmark", {0, 0}, size * 0.6f, {0.1f, 0.7f, 0.2f, 1});
    check->raycastTarget = false;
    auto* t = box->gameObject().addComponent<Toggle>();
    t->targetGraphic = box;
    t->graphic = check;
    check->setEnabled(false);
    return t;
}

}  // namespace engine::ui
