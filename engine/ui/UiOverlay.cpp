#include "engine/ui/UiOverlay.h"

#include "engine/core/Engine.h"
#include "engine/render/ScreenDraw.h"
#include "engine/ui/DrawList.h"

namespace engine::ui {

namespace {
struct State {
    bool added = false;
    bool resetRegistered = false;
};
State& st() {
    static State& s = *new State;
    return s;
}
}  // namespace

void ensureOverlaySource() {
    auto& s = st();
    if (!s.resetRegistered) {
        s.resetRegistered = true;
        // the overlay forgets its sources on an engine reset; add ours again with the next canvas
        Engine::addResetFunction([] { st().added = false; });
    }
    if (s.added) return;
    s.added = true;
    ScreenDraw::addSource([](DrawList& out) { buildDrawList(out); }, OverlayOrder);
}

}  // namespace engine::ui
