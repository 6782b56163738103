/*
 * Writes developer messages to the on-screen text and the engine log, both gated by the static
 * isEnabled switch. The three public log calls go through one helper, and the component itself
 * only guards the static instance pointer, which awake claims and the teardown paths release.
 */
#include "game/core/TDebug.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

bool TDebug::isEnabled = false;
engine::WeakRef<engine::ui::Text> TDebug::messageTxt;
TDebug* TDebug::instance = nullptr;

namespace {
const bool defined =
    engine::Engine::defineSubsystem(engine::SubsystemId::GameCore, {nullptr, &TDebug::ResetStatics});

void write(engine::LogLevel level, std::string_view prefix, std::string_view message) {
    if (!TDebug::isEnabled) return;
    // The weak reference yields null when there is no such text, and the message then goes to the
    // engine log alone.
    if (auto* text = TDebug::messageTxt.get()) {
        text->text += "\n";
        text->text += prefix;
        text->text += message;
    }
    engine::Log::write(level, message);
}
}  // namespace

void TDebug::Log(std::string_view message) {
    write(engine::LogLevel::Info, "", message);
}
void TDebug::LogWarning(std::string_view message) {
    write(engine::LogLevel::Warning, "Warning: ", message);
}
void TDebug::LogError(std::string_view message) {
    write(engine::LogLevel::Error, "Error: ", message);
}

TDebug::~TDebug() {
    if (instance == this) instance = nullptr;
}

void TDebug::awake() {
    if (instance && instance != this) {
        // A duplicate leaves before claiming instance, so its own teardown cannot clear the first
        // one's pointer.
        engine::destroy(&gameObject());
        return;
    }
    instance = this;
    engine::dontDestroyOnLoad(&gameObject());
}

void TDebug::onDestroy() {
    if (instance == this) instance = nullptr;
}

void TDebug::ResetStatics() {
    isEnabled = false;
    messageTxt = nullptr;
    instance = nullptr;
}

}  // namespace game
