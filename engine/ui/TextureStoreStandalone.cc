// The texture store for builds without the render module (engine/render brings its own).
// Not globbed as a .cpp on purpose: engine/ui/CMakeLists.txt adds it only when engine_render is absent.
#include "engine/render/Texture.h"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<Image>>& store() {
    static std::map<std::string, std::shared_ptr<Image>> s;
    return s;
}
}  // namespace

void TextureStore::put(const std::string& name, std::shared_ptr<Image> image) { store()[name] = std::move(image); }
std::shared_ptr<Image> TextureStore::get(const std::string& name) {
    auto it = store().find(name);
    return it == store().end() ? nullptr : it->second;
}
const std::map<std::string, std::shared_ptr<Image>>& TextureStore::all() { return store(); }
void TextureStore::clear() { store().clear(); }

}  // namespace engine
