/*
 * Forwards a component's identity questions to its owning object and its enable changes and
 * routines to the Runtime. Name, tag and transform need an owner, which GameObject::attach sets.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() {
    life_->alive = false;
}

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name;
}
const std::string& Component::tag() const {
    return owner_->tag;
}
bool Component::compareTag(std::string_view t) const {
    return owner_->tag == t;
}

// The copy constructor leaves cloner_ null, so it is passed on by hand; without it a copy could
// not be instantiated again.
std::unique_ptr<Component> Component::cloneForInstantiate() const {
    if (!cloner_) return nullptr;
    auto c = cloner_(*this);
    c->cloner_ = cloner_;
    return c;
}

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // The flag is stored in every case, but the runtime hears of it only for an awakened, living
    // component on an active object.
    if (!owner_ || !awakened_ || destroyed_ || !owner_->activeInHierarchy()) return;
    if (e)
        Runtime::get().doEnable(this);
    else
        Runtime::get().doDisable(this);
}

bool Component::isActiveAndEnabled() const {
    return enabledCalled_;
}

RoutineId Component::startRoutine(Routine routine) {
    return Runtime::get().startRoutine(this, std::move(routine));
}
void Component::stopRoutine(RoutineId id) {
    if (id) Runtime::get().cancelRoutine(id.value);
}
void Component::stopAllRoutines() {
    Runtime::get().cancelRoutines(this);
}

namespace {
// fn is taken by value so that it lives in the coroutine frame until the delay ends.
Routine delayed(std::function<void()> fn, float delay) {
    co_await seconds(delay);
    fn();
}
}  // namespace

RoutineId Component::invoke(std::function<void()> fn, float delaySeconds) {
    return startRoutine(delayed(std::move(fn), delaySeconds));
}

}  // namespace engine
