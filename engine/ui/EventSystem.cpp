/*
 * Follows each finger from press to release and turns its touches into handler calls on game
 * objects. The press is hit-tested once, and the nearest down, click and drag handlers at or above
 * the hit are stored under the finger id. Later events go to those stored objects wherever the
 * finger moves, and a release is hit-tested again only to decide on a click. The hit test uses the
 * same canvas walk as the drawing, reversed so that the graphic drawn last comes first.
 */
#include "engine/ui/EventSystem.h"

#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/DrawListBuilder.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

namespace {

struct PointerState {
    PointerEventData data;
    // These may be three different objects: a button inside a scrolling list can take the click
    // while the list takes the drag.
    WeakRef<GameObject> down, click, drag;
    bool dragCandidate = false;
};

struct State {
    std::unordered_map<int, PointerState> pointers;
    float dragThreshold = 10.0f;
};

State& st() {
    // never destroyed: components reach it from their destructors during static teardown
    static State& s = *new State;
    return s;
}

// Nearest object from `from` up its parents with an enabled component of handler type H.
template <class H>
GameObject* handlerObject(GameObject* from) {
    // An object whose handler is disabled is passed over and the search goes on to its parent.
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return &t->gameObject();
    return nullptr;
}

template <class H, class F>
void send(GameObject* target, F&& f) {
    if (!target || target->isDestroyed()) return;
    // a handler may destroy or disable its object: collect first
    std::vector<H*> hs;
    for (auto& c : target->components())
        if (c->isActiveAndEnabled())
            if (auto* h = dynamic_cast<H*>(c.get())) hs.push_back(h);
    for (H* h : hs) f(*h);
}

}  // namespace

std::vector<Graphic*> EventSystem::hitTestAll(vec2 screen) {
    std::vector<Graphic*> hits;
    walkCanvases([&](GameObject& go, const NodeContext& ctx) {
        if (!ctx.blocksRaycasts) return false;
        if (ctx.clipped) {
            const ClipRect& c = ctx.clip;
            if (screen.x < c.x || screen.y < c.y || screen.x > c.x + c.width || screen.y > c.y + c.height)
                return true;
        }
        bool anyTarget = false;
        for (auto* g : go.getComponents<Graphic>())
            if (g->enabled() && g->raycastTarget) anyTarget = true;
        if (!anyTarget) return true;
        // A transform scaled to zero has no inverse, so nothing on this object can be hit.
        if (std::abs(glm::determinant(ctx.toScreen)) < 1e-12f) return true;
        vec2 local = apply(glm::inverse(ctx.toScreen), screen);
        // A miss still returns true, as children may lie outside their parent's rectangle.
        if (!ctx.rect.contains(local)) return true;
        for (auto* g : go.getComponents<Graphic>())
            if (g->enabled() && g->raycastTarget) hits.push_back(g);
        return true;
    });
    std::reverse(hits.begin(), hits.end());  // drawn last = on top
    return hits;
}

Graphic* EventSystem::hitTest(vec2 screen) {
    auto all = hitTestAll(screen);
    return all.empty() ? nullptr : all.front();
}

float EventSystem::dragThreshold() {
    return st().dragThreshold;
}
void EventSystem::setDragThreshold(float px) {
    st().dragThreshold = px;
}

void EventSystem::process() {
    auto& s = st();
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Began) {
            PointerState p;
            p.data.pointerId = t.fingerId;
            p.data.position = p.data.pressPosition = t.position;
            p.data.hit = hitTest(t.position);
            GameObject* hitObj = p.data.hit ? &p.data.hit->gameObject() : nullptr;
            p.down = handlerObject<PointerDownHandler>(hitObj);
            p.click = handlerObject<PointerClickHandler>(hitObj);
            p.drag = handlerObject<DragHandler>(hitObj);
            // Stored before sending, so the handler works on the data kept in the map and its
            // changes last for the whole press.
            auto& slot = s.pointers[t.fingerId] = std::move(p);
            send<PointerDownHandler>(slot.down.get(),
                                     [&](PointerDownHandler& h) { h.onPointerDown(slot.data); });
            continue;
        }
        auto it = s.pointers.find(t.fingerId);
        // A finger whose press was not recorded, for example because a reset came in between, is
        // ignored until it presses again.
        if (it == s.pointers.end()) continue;
        PointerState& p = it->second;
        // Must be computed before position is overwritten: from (100, 50) to (104, 50) the delta
        // is (4, 0).
        p.data.delta = t.position - p.data.position;
        p.data.position = t.position;
        // Ended counts as movement too, so a quick drag whose last step arrives with the release
        // is not taken for a click.
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Ended) {
            // The distance is measured from the press point, not the last position. With a
            // threshold of 10, steps of 4 pixels reach 4, 8 and 12, so the third begins the drag
            // and is also sent as its first onDrag.
            if (p.drag && !p.data.dragging &&
                glm::length(t.position - p.data.pressPosition) >= s.dragThreshold) {
                p.data.dragging = true;
                send<BeginDragHandler>(p.drag.get(), [&](BeginDragHandler& h) { h.onBeginDrag(p.data); });
            }
            if (p.data.dragging && p.data.delta != vec2(0))
                send<DragHandler>(p.drag.get(), [&](DragHandler& h) { h.onDrag(p.data); });
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) {
            send<PointerUpHandler>(p.down.get(), [&](PointerUpHandler& h) { h.onPointerUp(p.data); });
            if (p.data.dragging)
                send<EndDragHandler>(p.drag.get(), [&](EndDragHandler& h) { h.onEndDrag(p.data); });
            // a click: released over the pressed widget, no drag in between
            if (t.phase == TouchPhase::Ended && !p.data.dragging && p.click) {
                Graphic* over = hitTest(t.position);
                GameObject* target = handlerObject<PointerClickHandler>(over ? &over->gameObject() : nullptr);
                // Compares handler objects, not graphics: pressing a button's label and releasing
                // on its background still clicks.
                if (target == p.click.get())
                    send<PointerClickHandler>(target,
                                              [&](PointerClickHandler& h) { h.onPointerClick(p.data); });
            }
            // Comes last because p refers to the entry being erased.
            s.pointers.erase(t.fingerId);
        }
    }
}

void EventSystem::install() {
    // right after Input's own update (order -1000)
    Engine::addHook(
        Engine::Phase::Input, [] { EventSystem::process(); }, -900);
}

void EventSystem::reset() {
    auto& s = st();
    // Presses in progress are dropped without an up or end-drag call.
    s.pointers.clear();
    s.dragThreshold = 10.0f;
}

}  // namespace engine::ui
