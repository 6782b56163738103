#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace game::content::kit {

// Regions of the scenery picture (u0, v0, u1, v1); a region's colours are multiplied by the
// vertex colour, so the grey ones take any tint.
struct Region {
    float u0, v0, u1, v1;
};
inline constexpr Region Grain{0.0f, 0.0f, 0.25f, 0.25f};       // grey grain: walls, rocks, metal
inline constexpr Region Windows{0.25f, 0.0f, 0.5f, 0.25f};     // a 4 x 4 block of windows
inline constexpr Region Crowd{0.5f, 0.0f, 1.0f, 0.25f};        // six rows of spectators
inline constexpr Region Corrugated{0.0f, 0.25f, 0.25f, 0.5f};  // hangar doors, fences
inline constexpr Region AdOne{0.25f, 0.25f, 0.75f, 0.375f};    // advertising boards
inline constexpr Region AdTwo{0.25f, 0.375f, 0.75f, 0.5f};
inline constexpr Region Chequer{0.75f, 0.25f, 1.0f, 0.5f};              // 8 x 8 black and white
inline constexpr Region ChequerCoarse{0.75f, 0.25f, 0.8125f, 0.3125f};  // 2 x 2 of the same
inline constexpr Region Leaves{0.0f, 0.5f, 0.25f, 0.75f};               // foliage, grey-green
inline constexpr Region Stripes{0.25f, 0.5f, 0.5f, 0.75f};              // diagonal white/grey hazard stripes
inline constexpr Region Lights{0.5f, 0.5f, 0.75f, 0.75f};               // a row of five start lights
inline constexpr Region Plain{0.9f, 0.9f, 0.95f, 0.95f};                // flat white

// The picture itself, generated once into the TextureStore; returns its name.
std::string atlasTexture();

// Appends flat-shaded parts to a mesh, each placed by a frame: an origin, a yaw (degrees, +z of
// the part turns to face it) and a uniform scale.
class Builder {
  public:
    explicit Builder(engine::Mesh& m) : m_(m) {
        if (m_.subMeshes.empty()) m_.subMeshes.resize(1);
    }
    void frame(const engine::vec3& origin, float yawDeg, float scale = 1);
    // a box standing on `base` (its bottom centre), faces mapped onto the region
    void box(const engine::vec3& base, const engine::vec3& size, const engine::vec4& color, Region r = Grain);
    // the same without its two ends across z: a rail whose ends meet the next one's
    void rail(const engine::vec3& base, const engine::vec3& size, const engine::vec4& color,
              Region r = Grain);
    // the same with the region repeated every `tile` metres along the faces (windows)
    void tiledBox(const engine::vec3& base, const engine::vec3& size, const engine::vec4& color, Region sides,
                  float tile, Region top = Grain);
    // a prism or frustum of `sides` standing on `base`; `cap`: close its top (leave it open
    // where something else sits on it)
    void cone(const engine::vec3& base, float r0, float r1, float height, int sides,
              const engine::vec4& color, Region r = Grain, bool cap = true);
    // an upright quad facing +z (both faces when `twoSided`)
    void panel(const engine::vec3& center, float width, float height, const engine::vec4& color, Region r,
               bool twoSided = false);
    // a quad in the part's frame, seen where cross(b - a, c - a) points
    void quad(const engine::vec3& a, const engine::vec3& b, const engine::vec3& c, const engine::vec3& d,
              const engine::vec4& color, Region r = Grain);
    // a triangle in the part's frame
    void tri(const engine::vec3& a, const engine::vec3& b, const engine::vec3& c, const engine::vec4& color,
             Region r = Plain);

  private:
    engine::Mesh& m_;
    engine::vec3 origin_{0};
    float c_ = 1, s_ = 0, scale_ = 1;
    engine::vec3 at(const engine::vec3& p) const;
    void boxFaces(const engine::vec3& base, const engine::vec3& size, const engine::vec4& color, Region r,
                  bool ends);
};

}  // namespace game::content::kit
