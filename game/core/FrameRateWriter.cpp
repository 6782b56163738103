#include "game/core/FrameRateWriter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/Strings.h"

namespace game {

void FrameRateWriter::awake() {
    if (!text) text = getComponent<engine::ui::Text>();
}

void FrameRateWriter::update() {
    // the engine's frame time, scaled as the game's clock is
    deltaTime += (engine::Time::deltaTime() - deltaTime) * 0.1f;
    if (auto* t = text.get())
        t->text = Strings::Format("{0:0.0} ms ({1:0.} fps)", deltaTime * 1000.0f, 1.0f / deltaTime);
}

void FrameRateWriter::onCloned(const engine::CloneMap& map) {
    if (auto* t = text.get()) text = map.mapAs(t);
}

}  // namespace game
