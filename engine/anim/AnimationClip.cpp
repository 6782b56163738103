/*
 * Builds keyframed clips and applies them to a tree of objects. The curve and event calls return
 * the clip, so a clip can be written as one chain, and both keep their lists sorted by time.
 * Sampling finds each curve's target by its path, evaluates the curve and writes the value into
 * the matching component. It keeps no playback position and fires no events; the caller passes the
 * time and deals with the events itself.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::anim {

vec4 Curve::evaluate(float t) const {
    if (keys.empty()) return vec4(0);
    // Outside the keys the nearest end value holds. These two returns also guarantee that the
    // search below finds a key with another one before it.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    if (stepped || b.time <= a.time) return a.value;
    // With keys 10 at 1 s and 20 at 3 s, a time of 1.5 s gives u = 0.25 and the value 12.5.
    float u = (t - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * u;
}

AnimationClip& AnimationClip::curve(std::string path, Property p, std::vector<Keyframe> keys, bool stepped) {
    // Stable, so keys with the same time keep the order they were given in. With keys at 0, 1, 1
    // and 2 the value runs up to the first key at 1 and goes on from the second, which makes a
    // jump.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    curves.push_back({std::move(path), p, std::move(keys), stepped});
    return *this;
}

AnimationClip& AnimationClip::event(float time, std::string function) {
    AnimationEvent e;
    e.time = time;
    e.function = std::move(function);
    return event(std::move(e));
}

AnimationClip& AnimationClip::event(AnimationEvent e) {
    events.push_back(std::move(e));
    // Stable here too: events at the same moment stay in the order they were added.
    std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    return *this;
}

// The set length can only extend the clip: a length of 1 with a last key at 2 s gives 2, and a
// length of 3 gives 3.
float AnimationClip::duration() const {
    float d = length;
    for (auto& c : curves)
        if (!c.keys.empty()) d = std::max(d, c.keys.back().time);
    for (auto& e : events) d = std::max(d, e.time);
    return d;
}

void AnimationClip::sample(GameObject& root, float time) const {
    for (const Curve& c : curves) {
        GameObject* target = &root;
        if (!c.path.empty()) {
            Transform* t = root.transform().find(c.path);
            if (!t) continue;  // a clip made for another tree: leave what is missing
            target = &t->gameObject();
        }
        vec4 v = c.evaluate(time);
        switch (c.property) {
            case Property::Position:
                if (auto* rt = target->getComponent<ui::RectTransform>())
                    rt->anchoredPosition = vec2(v);
                else
                    target->transform().setLocalPosition(vec3(v));
                break;
            case Property::Scale:
                target->transform().setLocalScale(vec3(v));
                break;
            case Property::Rotation:
                target->transform().setLocalEulerAngles(vec3(v));
                break;
            case Property::Alpha:
                if (auto* g = target->getComponent<ui::CanvasGroup>())
                    g->alpha = v.x;
                else
                    for (auto* gr : target->getComponents<ui::Graphic>()) gr->color.a = v.x;
                break;
            case Property::Color:
                for (auto* gr : target->getComponents<ui::Graphic>()) gr->color = v;
                break;
            case Property::Fill:
                for (auto* im : target->getComponents<ui::Image>()) im->fillAmount = v.x;
                break;
            case Property::Active:
                // The root is left alone because switching it off would also stop the animator
                // that sits on it. setActive is called only when the flag really changes.
                if (target != &root && target->activeSelf() != (v.x > 0.5f)) target->setActive(v.x > 0.5f);
                break;
        }
    }
}

}  // namespace engine::anim
