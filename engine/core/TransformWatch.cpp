/*
 * Keeps a two-way link: the watch holds transform pointers, and each watched transform holds a
 * watcher entry whose queued flag takeMoved() clears as it hands the moved list over.
 */
#include "engine/core/TransformWatch.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

TransformWatch::~TransformWatch() {
    for (Transform* t : watched_)
        std::erase_if(t->watchers_, [this](const Transform::Watcher& w) { return w.watch == this; });
}

void TransformWatch::watch(Transform& t) {
    if (!watched_.insert(&t).second) return;
    t.watchers_.push_back({this, false});
    // Stops at the first ancestor already marked, which relies on everything above a marked
    // transform being marked too.
    for (Transform* a = &t; a && !a->watchedBelow_; a = a->parent_) a->watchedBelow_ = true;
}

void TransformWatch::unwatch(Transform& t) {
    if (!watched_.erase(&t)) return;
    std::erase_if(t.watchers_, [this](const Transform::Watcher& w) { return w.watch == this; });
    std::erase(moved_, &t);
}

std::vector<Transform*> TransformWatch::takeMoved() {
    std::vector<Transform*> out;
    out.swap(moved_);
    for (Transform* t : out)
        for (auto& w : t->watchers_)
            if (w.watch == this) w.queued = false;
    return out;
}

void TransformWatch::forget(Transform* t) {
    watched_.erase(t);
    std::erase(moved_, t);
}

}  // namespace engine
