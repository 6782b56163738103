/*
 * Works out boxes and matrices on request by walking up the parents, so changed anchors or
 * transforms show in the next call. ownRect carries sizes down from the root canvas, and
 * ownToScreen multiplies one layoutMatrix per level onto the canvas's own map. layoutRect and
 * layoutMatrix each handle a single level and treat a missing RectTransform as a centred box
 * stretched over its parent. The class's queries are built on these helpers.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine::ui {

namespace {
Rect canvasRect(const Canvas& c) {
    vec2 s = c.size();
    return {0, 0, s.x, s.y};
}

// Own rect of an element, walking up to its canvas. A root canvas spans the screen.
Rect ownRect(const GameObject& go);

// Without a parent the box is empty, so anchors add nothing and sizeDelta alone gives the size.
Rect parentOwnRect(const GameObject& go) {
    Transform* p = go.transform().parent();
    if (!p) return {0, 0, 0, 0};
    return ownRect(p->gameObject());
}

// On a root canvas the canvas size wins and any RectTransform beside it is ignored.
Rect ownRect(const GameObject& go) {
    auto* canvas = go.getComponent<Canvas>();
    if (canvas && canvas->isRootCanvas()) return canvasRect(*canvas);
    return layoutRect(go.getComponent<RectTransform>(), parentOwnRect(go));
}

Affine ownToScreen(const GameObject& go) {
    auto* canvas = go.getComponent<Canvas>();
    if (canvas && canvas->isRootCanvas()) return canvas->toScreen();
    Transform* p = go.transform().parent();
    if (!p) return Affine(1.0f);
    const GameObject& pg = p->gameObject();
    // The parent's matrix stands on the left, so a point passes through this element's layout
    // first and the canvas map last.
    return ownToScreen(pg) * layoutMatrix(go.getComponent<RectTransform>(), ownRect(pg), go.transform());
}
}  // namespace

Rect layoutRect(const RectTransform* rt, const Rect& parent) {
    vec2 aMin = rt ? rt->anchorMin : vec2(0), aMax = rt ? rt->anchorMax : vec2(1);
    vec2 sd = rt ? rt->sizeDelta : vec2(0), pv = rt ? rt->pivot : vec2(0.5f);
    // Anchors 0 to 1 in a parent 800 wide with sizeDelta -20 give a width of 780; pivot 0.5 then
    // puts x at -390.
    vec2 size = (aMax - aMin) * parent.size() + sd;
    return {-pv.x * size.x, -pv.y * size.y, size.x, size.y};
}

Affine layoutMatrix(const RectTransform* rt, const Rect& parent, const Transform& tf) {
    vec2 aMin = rt ? rt->anchorMin : vec2(0), aMax = rt ? rt->anchorMax : vec2(1);
    vec2 pv = rt ? rt->pivot : vec2(0.5f), ap = rt ? rt->anchoredPosition : vec2(0);
    // Starts from parent.min() because the parent's origin is at its pivot, not at its corner.
    vec2 pMin = parent.min() + aMin * parent.size();
    vec2 pMax = parent.min() + aMax * parent.size();
    vec2 pivotPos = pMin + (pMax - pMin) * pv + ap;
    // Only the on-screen direction of the turned x axis counts, so tilting about other axes does
    // not foreshorten the box.
    vec3 xAxis = tf.localRotation() * vec3(1, 0, 0);
    float ang = std::atan2(xAxis.y, xAxis.x);
    float c = std::cos(ang), s = std::sin(ang);
    vec3 sc = tf.localScale();
    Affine m(1.0f);
    m[0] = vec3(c * sc.x, s * sc.x, 0);
    m[1] = vec3(-s * sc.y, c * sc.y, 0);
    m[2] = vec3(pivotPos, 1);
    return m;
}

Rect RectTransform::rect() const {
    return ownRect(gameObject());
}
Rect RectTransform::parentRect() const {
    return parentOwnRect(gameObject());
}

float RectTransform::rotation() const {
    vec3 x = transform().localRotation() * vec3(1, 0, 0);
    float d = std::atan2(x.y, x.x) * math::Rad2Deg;
    // atan2 gives -180 to 180, so a quarter turn clockwise reads as 270 rather than -90.
    return d < 0 ? d + 360.0f : d;
}
void RectTransform::setRotation(float degrees) {
    transform().setLocalRotation(math::euler(0, 0, degrees));
}
vec2 RectTransform::scale() const {
    return vec2(transform().localScale());
}
void RectTransform::setScale(vec2 s) {
    transform().setLocalScale(vec3(s, transform().localScale().z));
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    float parentSize = parentRect().size()[i];
    // Solves the size formula of layoutRect for sizeDelta: a size of 300 with anchors 0 to 1 in a
    // parent 800 wide needs -500. The pivot stays where it is, so the box grows or shrinks around
    // it.
    sizeDelta[i] = size - (anchorMax[i] - anchorMin[i]) * parentSize;
}

// The pivot is kept, since with no offsets the box covers the parent for any pivot.
void RectTransform::stretchToParent() {
    anchorMin = vec2(0);
    anchorMax = vec2(1);
    anchoredPosition = vec2(0);
    sizeDelta = vec2(0);
}

Affine RectTransform::localMatrix() const {
    return layoutMatrix(this, parentRect(), transform());
}
Affine RectTransform::toScreen() const {
    return ownToScreen(gameObject());
}

std::array<vec2, 4> RectTransform::screenCorners() const {
    Rect r = rect();
    Affine m = toScreen();
    return {apply(m, {r.x, r.y}), apply(m, {r.x, r.y + r.height}), apply(m, r.max()),
            apply(m, {r.x + r.width, r.y})};
}

bool RectTransform::screenToLocal(vec2 screen, vec2& local) const {
    Affine m = toScreen();
    // A flattened box has no inverse; `local` is then left unwritten.
    if (std::abs(glm::determinant(m)) < 1e-12f) return false;
    local = apply(glm::inverse(m), screen);
    return true;
}

bool RectTransform::containsScreenPoint(vec2 screen) const {
    vec2 l;
    return screenToLocal(screen, l) && rect().contains(l);
}

vec2 RectTransform::preferredSize() const {
    vec2 size = rect().size();
    // The first graphic that reports a size on either axis decides, and later ones are not asked.
    // A LayoutElement can then replace each axis separately.
    for (auto* g : gameObject().getComponents<Graphic>()) {
        vec2 c = g->contentSize();
        if (c.x >= 0) size.x = c.x;
        if (c.y >= 0) size.y = c.y;
        if (c.x >= 0 || c.y >= 0) break;
    }
    if (auto* le = getComponent<LayoutElement>()) {
        if (le->preferredWidth >= 0) size.x = le->preferredWidth;
        if (le->preferredHeight >= 0) size.y = le->preferredHeight;
    }
    return size;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The walk does not stop at the first canvas, so the outermost one wins over nested ones.
    for (Transform* t = &transform(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>()) found = c;
    return found;
}

}  // namespace engine::ui
