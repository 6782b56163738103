#pragma once
#include <string>

namespace engine::builtin {

// Small generated textures the renderer's own components use, put into the TextureStore on first
// use (again after a store reset). Each returns the texture's name.
std::string whiteTexture();       // "Builtin/White": 1x1 white
std::string blobTexture();        // "Builtin/Blob": soft black disc, opaque in the middle
std::string softParticle();       // "Particle/Soft": soft white dot
std::string reflectionTexture();  // "Builtin/Reflection": sky over a dark ground, for glossy paint
// "Builtin/Sky": the sky dome's picture from the scene's sky settings (gradient, sun, clouds);
// u runs once round the horizon, v from the zenith (0) to below the horizon (1). Regenerated when
// the settings change.
std::string skyTexture();
inline constexpr float SkyLowestElevation = -0.5f;  // radians: the bottom row of the sky picture
void ensureAll();

}  // namespace engine::builtin
