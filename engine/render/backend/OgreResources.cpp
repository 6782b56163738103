/*
 * Turns the engine's named images and materials into OGRE textures and materials, and keeps the
 * results until their source changes. A material request compares the cached source and version,
 * rebuilds the OGRE material in place when they differ, and fetches its pictures through the
 * texture cache, which uploads new pixels when an image is replaced or its version moves.
 * Particle, overlay and sky materials are built once per picture, and later requests only refresh
 * the picture. Handles thus stay the same across changes, so callers are expected to ask again
 * each frame rather than only once.
 */
#include "engine/render/backend/OgreResources.h"

#include <RTShaderSystem/OgreRTShaderSystem.h>

#include "engine/core/Log.h"
#include "engine/render/BuiltinTextures.h"
#include "engine/render/RenderSettings.h"

namespace engine::backend {

// Textures, materials and the sky programs are created in this one group, and the scene code names
// it again when it looks a material up for a mesh section; the two must agree.
const char* const kGroup = Ogre::RGN_DEFAULT;

// --- textures ---

Ogre::TexturePtr OgreTextures::upload(const std::string& ogreName, const Image& img,
                                      Ogre::TexturePtr existing) {
    // The OGRE image only wraps the engine's pixel memory, so img must stay alive until the copy
    // into the texture is done.
    Ogre::Image oimg;
    oimg.loadDynamicImage(const_cast<Ogre::uchar*>(img.rgba.data()), img.width, img.height, 1,
                          Ogre::PF_BYTE_RGBA);
    if (existing && existing->isLoaded() && existing->getWidth() == img.width &&
        existing->getHeight() == img.height && existing->getNumMipmaps() == 0) {
        // same size, no mip levels: write the pixels into the texture it has. (The font atlas
        // changes with every new glyph; reloading it reallocated 16 MiB and its mip chain each
        // time, and the freed blocks stayed in the process: the race grew by ~20 MiB a gate.)
        existing->getBuffer()->blitFromMemory(oimg.getPixelBox());
        return existing;
    }
    const int mips = img.mipmaps ? Ogre::MIP_DEFAULT : 0;
    // A change of size or a mip chain needs a full reload, but the texture object stays the same,
    // so materials already pointing at it show the new picture without being rebuilt.
    if (existing) {
        existing->unload();
        existing->setNumMipmaps(mips);
        existing->loadImage(oimg);
        return existing;
    }
    return Ogre::TextureManager::getSingleton().loadImage(ogreName, kGroup, oimg, Ogre::TEX_TYPE_2D, mips);
}

// An unusable image falls back to white through one recursive call; if white itself is unusable
// the result is a null texture, which ends the recursion and which addStage accepts.
Ogre::TexturePtr OgreTextures::get(const std::string& requested) {
    builtin::ensureAll();
    std::string name = requested.empty() ? builtin::whiteTexture() : requested;
    auto img = TextureStore::get(name);
    // The byte count must match four bytes a pixel, so a 64 x 32 image needs 8192; upload reads
    // that many from the raw pointer without a further check.
    bool valid = img && img->width > 0 && img->height > 0 &&
                 img->rgba.size() == std::size_t(img->width) * img->height * 4;
    if (!valid) {
        // Materials ask for their pictures every frame, so the warning is given once per name
        // until clear().
        if (!warned_[name])
            Log::warning("renderer: texture '" + name + "' is " + (img ? "malformed" : "missing") +
                         "; drawing white");
        warned_[name] = true;
        if (name == builtin::whiteTexture()) return {};
        return get(builtin::whiteTexture());
    }
    auto& e = entries_[name];
    // The weak pointer catches a different image stored under the same name, and the version
    // catches an edit of the same image; either one alone would miss the other case.
    if (e.texture && e.image.lock() == img && e.version == img->version) return e.texture;
    e.texture = upload("tex:" + name, *img, e.texture);
    e.image = img;
    e.version = img->version;
    return e.texture;
}

void OgreTextures::clear() {
    for (auto& [n, e] : entries_)
        if (e.texture) Ogre::TextureManager::getSingleton().remove(e.texture);
    entries_.clear();
    warned_.clear();
}

// --- materials ---

namespace {
Ogre::TextureUnitState* addStage(Ogre::Pass& pass, const Ogre::TexturePtr& tex) {
    auto* t = pass.createTextureUnitState();
    if (tex) t->setTexture(tex);
    return t;
}

// Maps u to scale.x * u + offset.x, and v likewise: with scale 2 and offset 0.5, u = 0.25 lands on
// 1.0. The offsets sit in the last column, where OGRE keeps a translation.
Ogre::Matrix4 uvTransform(vec2 scale, vec2 offset) {
    return Ogre::Matrix4(scale.x, 0, 0, offset.x, 0, scale.y, 0, offset.y, 0, 0, 1, 0, 0, 0, 0, 1);
}

// Places a texture stage's picture: scale and offset, or, when it scrolls, scale and a slide that
// OGRE's frame-time controller advances (the offset matrix would be overwritten by it).
void slide(Ogre::TextureUnitState& t, const Material& m, const std::string& prop) {
    const vec2 scale = m.getTextureScale(prop), scroll = m.getTextureScroll(prop);
    if (scroll == vec2(0)) {
        t.setTextureTransform(uvTransform(scale, m.getTextureOffset(prop)));
        return;
    }
    // OGRE's texture scale enlarges the picture while the engine's multiplies the coordinates,
    // hence the reciprocal: a tiling of 4 becomes 0.25. The scale must not be zero here, and the
    // material's offset plays no part on this path.
    t.setTextureScale(1.0f / scale.x, 1.0f / scale.y);
    t.setScrollAnimation(scroll.x, scroll.y);
}

// Lit is the default: a shader name outside these three, even an unknown one, gets lighting and
// may receive shadows.
bool isLit(const std::string& shader) {
    return shader != shaders::Unlit && shader != shaders::Transparent && shader != shaders::Additive;
}
}  // namespace

// The shader generator keeps its own record by material name and group, so that goes first, while
// the material still exists. The generator may already be gone at shutdown, hence the pointer
// check. The caller's handle is null afterwards.
void OgreMaterials::destroy(Ogre::MaterialPtr& mat) {
    if (!mat) return;
    if (auto* sg = Ogre::RTShader::ShaderGenerator::getSingletonPtr())
        sg->removeAllShaderBasedTechniques(mat->getName(), mat->getGroup());
    Ogre::MaterialManager::getSingleton().remove(mat);
    mat.reset();
}

// Starts from no techniques, so nothing from an earlier build survives. The texture stages form a
// chain in which each reads the result of the one before, so their order is part of the look:
// albedo, detail or decals, light, then reflection.
void OgreMaterials::build(Ogre::Material& out, const Material& m, const MaterialContext& ctx) {
    out.removeAllTechniques();
    auto* pass = out.createTechnique()->createPass();
    const bool lit = isLit(m.shader);
    const bool carBody = m.shader == shaders::CarBody;
    out.setReceiveShadows(lit && ctx.receiveShadows);
    pass->setLightingEnabled(lit);
    // vertex colours (white where a mesh has none) carry per-vertex tint and lighting input
    pass->setVertexColourTracking(Ogre::TVC_DIFFUSE | Ogre::TVC_AMBIENT);
    // buildMesh reverses each triangle while mirroring it, which leaves front faces
    // counter-clockwise; culling clockwise ones therefore drops the back faces.
    pass->setCullingMode(m.doubleSided ? Ogre::CULL_NONE : Ogre::CULL_CLOCKWISE);
    const float gloss = math::clamp01(m.getFloat("_Glossiness"));
    if (lit) {
        // Car paint keeps some highlight even at zero gloss. At gloss 0.5 a car body gets 0.15 +
        // 0.425 = 0.575 and other lit materials 0.125, both with a shininess of 8 + 44 = 52.
        float shine = carBody ? 0.15f + 0.85f * gloss : 0.25f * gloss;
        pass->setSpecular(shine, shine, shine, 1);
        pass->setShininess(8 + 88 * gloss);
    }
    // The shader, a see-through colour or a late render queue each suffice for alpha blending. The
    // blend mode set here also makes isTransparent() true, by which syncRenderers moves the mesh
    // behind the sky in draw order.
    if (m.shader == shaders::Transparent || m.color.a < 0.999f ||
        m.renderQueue >= Material::QueueTransparent) {
        if (m.shader != shaders::Additive) {
            pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
            pass->setDepthWriteEnabled(false);
        }
    }
    if (m.shader == shaders::Additive) {
        // Adds colour times alpha to what is there: 0.8 at alpha 0.5 adds 0.4. The result does not
        // hide what lies behind, so depth is not written.
        pass->setSceneBlending(Ogre::SBF_SOURCE_ALPHA, Ogre::SBF_ONE);
        pass->setDepthWriteEnabled(false);
    }

    // stage 0: albedo = main texture x colour (not yet lit)
    auto* base = addStage(*pass, textures_.get(m.mainTexture));
    const Ogre::ColourValue col = toOgreColour(m.color);
    base->setColourOperationEx(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_MANUAL,
                               Ogre::ColourValue::White, col);
    base->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_MANUAL, 1, col.a);
    slide(*base, m, "_MainTex");
    if (std::string detail = m.getTexture("_DetailTex"); !detail.empty() && !carBody) {
        auto* d = addStage(*pass, textures_.get(detail));
        slide(*d, m, "_DetailTex");
        // The doubled product makes mid grey neutral: a detail of 0.5 over 0.6 gives 0.6 again,
        // darker texels darken and lighter ones brighten. Alpha stays that of the stages before.
        d->setColourOperationEx(Ogre::LBX_MODULATE_X2, Ogre::LBS_TEXTURE, Ogre::LBS_CURRENT);
        d->setAlphaOperation(Ogre::LBX_SOURCE2, Ogre::LBS_TEXTURE, Ogre::LBS_CURRENT);
    }

    if (carBody) {
        // decals over the body colour by their own alpha; outside a decal's picture nothing shows
        for (const char* prop : {"_DecalTex", "_DecalTex2", "_DecalFront"}) {
            std::string tex = m.getTexture(prop);
            if (tex.empty()) continue;
            auto* d = addStage(*pass, textures_.get(tex));
            // With the address mode left at repeat the decal would tile over the whole body; the
            // border's zero alpha makes the blend below keep the paint there. Later decals in the
            // list cover earlier ones.
            d->setTextureAddressingMode(Ogre::TAM_BORDER);
            d->setTextureBorderColour(Ogre::ColourValue(0, 0, 0, 0));
            d->setTextureTransform(uvTransform(m.getTextureScale(prop), m.getTextureOffset(prop)));
            d->setColourOperationEx(Ogre::LBX_BLEND_TEXTURE_ALPHA, Ogre::LBS_TEXTURE, Ogre::LBS_CURRENT);
            d->setAlphaOperation(Ogre::LBX_SOURCE2, Ogre::LBS_TEXTURE, Ogre::LBS_CURRENT);
        }
    }
    // last: light (or vertex colour, when unlit) times the albedo
    auto* shade = addStage(*pass, textures_.get(builtin::whiteTexture()));
    shade->setColourOperationEx(Ogre::LBX_MODULATE, Ogre::LBS_CURRENT, Ogre::LBS_DIFFUSE);
    shade->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_CURRENT, Ogre::LBS_DIFFUSE);

    if (carBody && ctx.reflections && gloss > 0.01f) {
        // the sky mirrored in the paint, stronger with gloss
        auto* env = addStage(*pass, textures_.get(builtin::reflectionTexture()));
        env->setEnvironmentMap(true, Ogre::TextureUnitState::ENV_CURVED);
        // Mixes by a fixed share: at gloss 0.8 it is 0.28, so the pixel is 28% sky and 72% lit
        // paint. Standing after the light stage, the reflection is not darkened by shade.
        env->setColourOperationEx(Ogre::LBX_BLEND_MANUAL, Ogre::LBS_TEXTURE, Ogre::LBS_CURRENT,
                                  Ogre::ColourValue::White, Ogre::ColourValue::White, 0.35f * gloss);
        env->setAlphaOperation(Ogre::LBX_SOURCE2, Ogre::LBS_TEXTURE, Ogre::LBS_CURRENT);
    }
}

// A null material gives the fallback. Otherwise the returned handle stays the same across
// rebuilds, which lets syncRenderers compare handles to see whether a renderer's material set was
// swapped.
Ogre::MaterialPtr OgreMaterials::get(const std::shared_ptr<Material>& m, const MaterialContext& ctx) {
    if (!m) return fallback();
    // Shadow receiving is set on the OGRE material itself, so one engine material used by
    // renderers of both kinds needs two entries.
    auto& e = entries_[{m.get(), ctx.receiveShadows}];
    // The key is an address, which a new material can reuse after the old one dies; comparing the
    // locked pointer tells the two apart.
    bool stale =
        !e.material || e.source.lock() != m || e.version != m->version || e.reflections != ctx.reflections;
    if (!stale) {
        for (auto& t : e.textures) textures_.get(t);  // re-uploads a picture that changed
        return e.material;
    }
    if (!e.material) {
        // Engine material names may repeat, while OGRE wants them unique within a group. The
        // counter is not reset by clear().
        e.material = Ogre::MaterialManager::getSingleton().create(
            "mat:" + m->name + "#" + std::to_string(++counter_), kGroup);
    } else if (auto* sg = Ogre::RTShader::ShaderGenerator::getSingletonPtr()) {
        // Shader techniques generated from the old passes would go on being drawn; once they are
        // removed, the scheme listener makes new ones on demand.
        sg->removeAllShaderBasedTechniques(e.material->getName(), e.material->getGroup());
    }
    build(*e.material, *m, ctx);
    e.material->load();
    e.source = m;
    e.version = m->version;
    e.reflections = ctx.reflections;
    e.textures = {m->mainTexture};
    for (auto& [prop, tex] : m->textures)
        if (!tex.empty()) e.textures.push_back(tex);
    return e.material;
}

// The blend mode is part of the key, so one picture can serve additive and alpha-blended systems
// at the same time.
Ogre::MaterialPtr OgreMaterials::particle(const std::string& texture, bool additive) {
    std::string key = std::string(additive ? "particle+:" : "particle:") + texture;
    auto& f = fixed_[key];
    auto& mat = f.material;
    f.texture = texture;
    if (mat) {
        textures_.get(texture);
        return mat;
    }
    mat = Ogre::MaterialManager::getSingleton().create(key, kGroup);
    auto* pass = mat->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setVertexColourTracking(Ogre::TVC_DIFFUSE);
    // additive still weighs by the picture's alpha, or every particle would show as a square
    if (additive)
        pass->setSceneBlending(Ogre::SBF_SOURCE_ALPHA, Ogre::SBF_ONE);
    else
        pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    // Particles still test depth, so walls hide them, but they do not write it, so one particle's
    // square does not cut holes in those behind.
    pass->setDepthWriteEnabled(false);
    pass->setCullingMode(Ogre::CULL_NONE);
    mat->setReceiveShadows(false);
    auto* t = addStage(*pass, textures_.get(texture));
    t->setTextureAddressingMode(Ogre::TAM_CLAMP);
    t->setColourOperationEx(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_DIFFUSE);
    t->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_DIFFUSE);
    mat->load();
    return mat;
}

Ogre::MaterialPtr OgreMaterials::overlay(const std::string& texture) {
    std::string key = "overlay:" + texture;
    auto& f = fixed_[key];
    auto& mat = f.material;
    f.texture = texture;
    if (mat) {
        textures_.get(texture);  // the font atlas grows as new glyphs show up
        return mat;
    }
    mat = Ogre::MaterialManager::getSingleton().create(key, kGroup);
    auto* pass = mat->getTechnique(0)->getPass(0);
    pass->setLightingEnabled(false);
    pass->setVertexColourTracking(Ogre::TVC_DIFFUSE);
    pass->setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
    // Overlay vertices all share one depth, and the UI must cover the scene whatever stands near
    // the camera; layering comes from the queue priorities set in overlayPart.
    pass->setDepthCheckEnabled(false);
    pass->setDepthWriteEnabled(false);
    pass->setCullingMode(Ogre::CULL_NONE);
    pass->setFog(true, Ogre::FOG_NONE);
    mat->setReceiveShadows(false);
    auto* t = addStage(*pass, textures_.get(texture));
    t->setTextureAddressingMode(Ogre::TAM_CLAMP);
    // UI pictures are drawn near 1:1; mipmaps would only blur glyphs
    t->setTextureFiltering(Ogre::FO_LINEAR, Ogre::FO_LINEAR, Ogre::FO_NONE);
    t->setColourOperationEx(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_DIFFUSE);
    t->setAlphaOperation(Ogre::LBX_MODULATE, Ogre::LBS_TEXTURE, Ogre::LBS_DIFFUSE);
    mat->load();
    return mat;
}

namespace {
// The sky dome's own shaders: the picture, unlit and unfogged, at the far plane's depth wherever the
// dome is, so every mesh the camera sees stands in front of it (a dome of any radius would hide
// far meshes towards the screen's corners, where the far plane is farther than straight ahead).
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 worldViewProj;
in vec4 vertex;
in vec4 uv0;
out vec2 uv;
void main() {
    gl_Position = worldViewProj * vertex;
    gl_Position.z = gl_Position.w * 0.999999;
    uv = uv0.xy;
}
)";
const char* const kSkyFragment = R"(#version 330 core
uniform sampler2D picture;
in vec2 uv;
out vec4 fragColour;
void main() {
    fragColour = vec4(texture(picture, uv).rgb, 1.0);
}
)";

// Programs are shared by every sky material and found by name alone, so a name must stand for one
// source: when it already exists, the source passed in is not read.
Ogre::HighLevelGpuProgramPtr skyProgram(const char* name, Ogre::GpuProgramType type, const char* source) {
    auto& mgr = Ogre::HighLevelGpuProgramManager::getSingleton();
    if (auto existing = mgr.getByName(name, kGroup)) return existing;
    auto prog = mgr.createProgram(name, kGroup, "glsl", type);
    prog->setSource(source);
    prog->load();
    return prog;
}
}  // namespace

Ogre::MaterialPtr OgreMaterials::sky(const std::string& texture) {
    std::string key = "sky:" + texture;
    auto& f = fixed_[key];
    auto& mat = f.material;
    f.texture = texture;
    if (mat) {
        textures_.get(texture);  // redrawn when the sky settings change
        return mat;
    }
    mat = Ogre::MaterialManager::getSingleton().create(key, kGroup);
    auto* tech = mat->getTechnique(0);
    // written by hand, so the shader generator's scheme takes it as it is
    tech->setSchemeName(Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
    auto* pass = tech->getPass(0);
    pass->setLightingEnabled(false);
    pass->setDepthCheckEnabled(true);
    // The dome's depth lies just short of the far plane, so it passes against a cleared buffer and
    // fails behind whatever mesh has been drawn there.
    pass->setDepthFunction(Ogre::CMPF_LESS_EQUAL);
    pass->setDepthWriteEnabled(false);
    pass->setCullingMode(Ogre::CULL_NONE);
    pass->setFog(true, Ogre::FOG_NONE);
    mat->setReceiveShadows(false);
    pass->setVertexProgram(skyProgram("gaterush:sky:vs", Ogre::GPT_VERTEX_PROGRAM, kSkyVertex)->getName(),
                           true);
    pass->setFragmentProgram(
        skyProgram("gaterush:sky:fs", Ogre::GPT_FRAGMENT_PROGRAM, kSkyFragment)->getName(), true);
    pass->getVertexProgramParameters()->setNamedAutoConstant(
        "worldViewProj", Ogre::GpuProgramParameters::ACT_WORLDVIEWPROJ_MATRIX);
    // Sampler 0 is the pass's first texture unit, which is the one added next.
    pass->getFragmentProgramParameters()->setNamedConstant("picture", 0);
    auto* t = addStage(*pass, textures_.get(texture));
    // the picture is magnified everywhere on screen: no mip levels to pick from
    t->setTextureFiltering(Ogre::FO_LINEAR, Ogre::FO_LINEAR, Ogre::FO_NONE);
    // Across, the picture closes a full circle, so filtering must wrap at the seam; upwards it
    // must not, or the zenith would pick up the colour of the lowest row.
    t->setTextureAddressingMode(Ogre::TAM_WRAP, Ogre::TAM_CLAMP, Ogre::TAM_CLAMP);
    mat->load();
    return mat;
}

Ogre::MaterialPtr OgreMaterials::fallback() {
    // Held for the life of the process, so prune() does not drop its entry; after clear() the next
    // call builds it again.
    static const auto def = std::make_shared<Material>("Default");
    return get(def, MaterialContext{});
}

// Covers only materials made from engine materials; the particle, overlay and sky ones have no
// source to outlive and stay until clear().
void OgreMaterials::prune() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.source.expired()) {
            destroy(it->second.material);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void OgreMaterials::clear() {
    for (auto& [k, e] : entries_) destroy(e.material);
    for (auto& [k, f] : fixed_) destroy(f.material);
    entries_.clear();
    fixed_.clear();
}

}  // namespace engine::backend
