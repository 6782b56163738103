/*
 * Gives ScreenDraw a callback that fills the DrawList it is handed through buildDrawList, at
 * OverlayOrder.
 */
#include "engine/ui/UiOverlay.h"

#include "engine/core/Engine.h"
#include "engine/render/ScreenDraw.h"
#include "engine/ui/DrawList.h"

namespace engine::ui {

void ensureOverlaySource() {
    ScreenDraw::addSource([](DrawList& out) { buildDrawList(out); }, OverlayOrder);
}

}  // namespace engine::ui
