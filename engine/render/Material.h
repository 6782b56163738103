#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// Shader names a material can ask for; an unknown name draws as Standard.
namespace shaders {
inline constexpr const char* Standard = "Standard";        // lit: colour x main texture x vertex colour
inline constexpr const char* Unlit = "Unlit";              // colour x main texture, no lighting
inline constexpr const char* Transparent = "Transparent";  // unlit, alpha-blended, no depth writes
inline constexpr const char* Additive = "Additive";        // unlit, added to what is behind
// The car body: body colour ("_Color", "_MainTex") with up to three decals laid over it by their
// alpha ("_DecalTex", "_DecalTex2", "_DecalFront", each with scale and offset) and "_Glossiness"
// for the highlight and, where reflections are on, the sky's reflection.
inline constexpr const char* CarBody = "CarBody";
}  // namespace shaders
// Any shader but CarBody: a "_DetailTex" is laid over the main texture, grey (0.5) leaving it as it
// is, lighter or darker brightening or darkening it; with its own scale and scroll.

// A material with named properties, as the game's code addresses them ("_Color", "_MainTex",
// "_DecalTex", "_Glossiness", ...). The render backend maps them onto its shaders.
class Material {
  public:
    explicit Material(std::string n = "Material", std::string shaderName = "Standard")
        : name(std::move(n)), shader(std::move(shaderName)) {}

    std::string name;
    std::string shader;
    vec4 color{1, 1, 1, 1};   // main colour ("_Color")
    std::string mainTexture;  // texture name ("_MainTex")
    std::map<std::string, float> floats;
    std::map<std::string, vec4> colors;
    std::map<std::string, std::string> textures;
    std::map<std::string, vec2> textureScales;
    std::map<std::string, vec2> textureOffsets;
    // Texture units per second the picture slides by ("_MainTex", "_DetailTex"): moving water at
    // no cost per frame on the CPU. A sliding picture keeps its scale; the slide takes its offset.
    std::map<std::string, vec2> textureScrolls;
    unsigned version = 0;  // bumped by the setters so backends re-upload only what changed

    // Draw order: lower queues first. Opaque geometry (below QueueTransparent) goes near to far
    // within a queue, so a queue past QueueGeometry suits what most other meshes cover (the ground
    // sheet); then the sky, then transparent from far to near, then overlays.
    static constexpr int QueueGeometry = 2000;
    static constexpr int QueueTransparent = 3000;
    static constexpr int QueueOverlay = 4000;
    int renderQueue = QueueGeometry;
    bool doubleSided = false;

    void setColor(const std::string& prop, const vec4& c) {
        if (prop == "_Color")
            color = c;
        else
            colors[prop] = c;
        ++version;
    }
    vec4 getColor(const std::string& prop) const {
        if (prop == "_Color") return color;
        auto it = colors.find(prop);
        return it == colors.end() ? vec4(0) : it->second;
    }
    void setFloat(const std::string& prop, float v) {
        floats[prop] = v;
        ++version;
    }
    float getFloat(const std::string& prop) const {
        auto it = floats.find(prop);
        return it == floats.end() ? 0.0f : it->second;
    }
    void setTexture(const std::string& prop, std::string tex) {
        if (prop == "_MainTex")
            mainTexture = std::move(tex);
        else
            textures[prop] = std::move(tex);
        ++version;
    }
    std::string getTexture(const std::string& prop) const {
        if (prop == "_MainTex") return mainTexture;
        auto it = textures.find(prop);
        return it == textures.end() ? std::string() : it->second;
    }
    bool hasProperty(const std::string& prop) const {
        return prop == "_Color" || prop == "_MainTex" || floats.count(prop) || colors.count(prop) ||
               textures.count(prop);
    }
    void setTextureScale(const std::string& prop, vec2 s) {
        textureScales[prop] = s;
        ++version;
    }
    void setTextureOffset(const std::string& prop, vec2 o) {
        textureOffsets[prop] = o;
        ++version;
    }
    void setTextureScroll(const std::string& prop, vec2 perSecond) {
        textureScrolls[prop] = perSecond;
        ++version;
    }
    vec2 getTextureScroll(const std::string& prop) const {
        auto it = textureScrolls.find(prop);
        return it == textureScrolls.end() ? vec2(0) : it->second;
    }
    vec2 getTextureScale(const std::string& prop) const {
        auto it = textureScales.find(prop);
        return it == textureScales.end() ? vec2(1) : it->second;
    }
    vec2 getTextureOffset(const std::string& prop) const {
        auto it = textureOffsets.find(prop);
        return it == textureOffsets.end() ? vec2(0) : it->second;
    }
};

}  // namespace engine
