#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An RGBA8 picture in memory (generated textures, the font atlas, the mini-map picture).
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
    unsigned version = 0;            // bumped when the pixels change
    // Pictures drawn near 1:1 (the font atlas) need no smaller copies; they also update in place.
    bool mipmaps = true;
};

// Named textures that materials and UI sprites refer to; the render backend uploads them.
class TextureStore {
  public:
    static void put(const std::string& name, std::shared_ptr<Image> image);
    static std::shared_ptr<Image> get(const std::string& name);
    static const std::map<std::string, std::shared_ptr<Image>>& all();
    static void clear();
};

}  // namespace engine
