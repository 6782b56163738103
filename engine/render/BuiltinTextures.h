#pragma once
#include <string>

namespace engine::builtin {

// Small generated textures the renderer's own components use, put into the TextureStore on first
// use (again after a store reset). Each returns the texture's name.
std::string whiteTexture();       // "Builtin/White": 1x1 white
std::string blobTexture();        // "Builtin/Blob": soft black disc, opaque in the middle
std::string softParticle();       // "Particle/Soft": soft white dot
std::string reflectionTexture();  // "Builtin/Reflection": sky over a dark ground, for glossy paint
void ensureAll();

}  // namespace engine::builtin
