/*
 * Keeps pictures by name in one function-local static map, usable during static initialisation,
 * and registers clear with the engine.
 */
#include "engine/core/Engine.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<Image>>& store() {
    static std::map<std::string, std::shared_ptr<Image>> s;
    return s;
}
const bool defined = Engine::defineSubsystem(SubsystemId::Render, {nullptr, &TextureStore::clear});
}  // namespace

// A null image is stored too; get then answers null, just as for an unknown name.
void TextureStore::put(const std::string& name, std::shared_ptr<Image> image) {
    if (image) ++image->version;  // a replaced picture must re-upload even at the same address
    store()[name] = std::move(image);
}
std::shared_ptr<Image> TextureStore::get(const std::string& name) {
    auto it = store().find(name);
    return it == store().end() ? nullptr : it->second;
}
const std::map<std::string, std::shared_ptr<Image>>& TextureStore::all() {
    // Refers to the live map, so put and clear show through it.
    return store();
}
void TextureStore::clear() {
    store().clear();
}

}  // namespace engine
