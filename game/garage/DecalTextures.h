#pragma once
#include <string>

namespace game::garage {

// The garage's generated pictures: tyre textures, side stripes and front badges of the cosmetic
// catalogues, put into the TextureStore on first use. Each returns the texture's name.
std::string wheelTexture(int index);
std::string sideDecalTexture(int index);
std::string frontDecalTexture(int index);
// Height over width of a generated decal (1 for an unknown or empty name).
float decalAspect(const std::string& texture);

}  // namespace game::garage
