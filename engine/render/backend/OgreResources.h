#pragma once
// Engine textures and materials turned into OGRE ones, cached by identity and version.
#include <Ogre.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine::backend {

inline Ogre::Vector3 toOgre(const vec3& p) {
    return {p.x, p.y, -p.z};
}  // left- to right-handed
inline Ogre::Quaternion toOgre(const quat& q) {
    return {q.w, -q.x, -q.y, q.z};
}
inline Ogre::ColourValue toOgreColour(const vec4& c) {
    return Ogre::ColourValue(c.r, c.g, c.b, c.a);
}

extern const char* const kGroup;

class OgreTextures {
  public:
    // The OGRE texture of a TextureStore name (white when the name is unknown or empty).
    Ogre::TexturePtr get(const std::string& name);
    void clear();

  private:
    struct Entry {
        std::weak_ptr<Image> image;
        unsigned version = 0;
        Ogre::TexturePtr texture;
    };
    std::map<std::string, Entry> entries_;
    std::map<std::string, bool> warned_;
    Ogre::TexturePtr upload(const std::string& ogreName, const Image& img, Ogre::TexturePtr existing);
};

struct MaterialContext {
    bool reflections = false;  // quality allows them and a probe is on
    bool receiveShadows = true;
};

class OgreMaterials {
  public:
    explicit OgreMaterials(OgreTextures& textures) : textures_(textures) {}
    // The OGRE material of an engine material for a renderer with these needs.
    Ogre::MaterialPtr get(const std::shared_ptr<Material>& m, const MaterialContext& ctx);
    // Unlit, alpha-blended materials for particles and the 2D overlay.
    Ogre::MaterialPtr particle(const std::string& texture, bool additive);
    Ogre::MaterialPtr overlay(const std::string& texture);
    // The sky dome's: unlit and unfogged like the overlay, but depth-tested, so the dome drawn
    // after the opaque scene shades only the pixels nothing else covers.
    Ogre::MaterialPtr sky(const std::string& texture);
    Ogre::MaterialPtr fallback();
    // Forgets materials whose engine material is gone.
    void prune();
    void clear();

  private:
    struct Entry {
        std::weak_ptr<Material> source;
        unsigned version = 0;
        bool reflections = false;
        Ogre::MaterialPtr material;
        std::vector<std::string> textures;  // re-checked each use: pictures change on their own
    };
    OgreTextures& textures_;
    std::map<std::pair<const Material*, bool>, Entry> entries_;
    struct Fixed {
        std::string texture;
        Ogre::MaterialPtr material;
    };
    std::map<std::string, Fixed> fixed_;
    unsigned counter_ = 0;
    void build(Ogre::Material& out, const Material& m, const MaterialContext& ctx);
    void destroy(Ogre::MaterialPtr& mat);
};

}  // namespace engine::backend
