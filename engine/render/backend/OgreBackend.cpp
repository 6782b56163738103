// The OGRE 1.12 backend: GL3Plus with the RT shader system, drawing into the SDL window. Each frame
// it reads the scene's cameras, lights, mesh renderers and particle systems and the 2D overlay.
#include <Ogre.h>
#include <RTShaderSystem/OgreRTShaderSystem.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/BuiltinTextures.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenDraw.h"
#include "engine/render/backend/OgreResources.h"
#include "engine/render/backend/SdlWindow.h"

namespace engine {
namespace backend {
namespace {

const char* const kPluginDir = "/usr/lib/x86_64-linux-gnu/OGRE";
const char* const kMediaDir = "/usr/share/OGRE/Media";
constexpr Ogre::uint32 kSceneMask = 0x1;
constexpr Ogre::uint32 kOverlayMask = 0x80000000u;

// Materials asked for by the RT shader scheme get their shader-based technique made on demand.
class ShaderResolver : public Ogre::MaterialManager::Listener {
public:
    explicit ShaderResolver(Ogre::RTShader::ShaderGenerator* sg) : sg_(sg) {}
    Ogre::Technique* handleSchemeNotFound(unsigned short, const Ogre::String& scheme, Ogre::Material* mat,
                                          unsigned short, const Ogre::Renderable*) override {
        if (scheme != Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME) return nullptr;
        if (!sg_->createShaderBasedTechnique(*mat, Ogre::MaterialManager::DEFAULT_SCHEME_NAME, scheme)) return nullptr;
        sg_->validateMaterial(scheme, mat->getName(), mat->getGroup());
        for (auto* t : mat->getTechniques())
            if (t->getSchemeName() == scheme) return t;
        return nullptr;
    }
    bool afterIlluminationPassesCreated(Ogre::Technique* tech) override {
        if (tech->getSchemeName() != Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME) return false;
        sg_->validateMaterialIlluminationPasses(tech->getSchemeName(), tech->getParent()->getName(),
                                                tech->getParent()->getGroup());
        return true;
    }
    bool beforeIlluminationPassesCleared(Ogre::Technique* tech) override {
        if (tech->getSchemeName() != Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME) return false;
        sg_->invalidateMaterialIlluminationPasses(tech->getSchemeName(), tech->getParent()->getName(),
                                                  tech->getParent()->getGroup());
        return true;
    }

private:
    Ogre::RTShader::ShaderGenerator* sg_;
};

// OGRE's own log goes to the engine log, errors only (its info lines are many).
class LogBridge : public Ogre::LogListener {
public:
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel lml, bool, const Ogre::String&, bool&) override {
        if (lml >= Ogre::LML_CRITICAL) Log::error("renderer: " + message);
    }
};

template <class T>
struct Tracked {
    std::weak_ptr<LifeToken> life;
    int seenFrame = -1;
};

struct CameraEntry : Tracked<Camera> {
    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* node = nullptr;
};
struct LightEntry : Tracked<Light> {
    Ogre::Light* light = nullptr;
    Ogre::SceneNode* node = nullptr;
};
struct RendererEntry : Tracked<MeshRenderer> {
    Ogre::ManualObject* object = nullptr;
    Ogre::SceneNode* node = nullptr;
    std::weak_ptr<Mesh> mesh;
    unsigned meshVersion = ~0u;
    std::vector<Ogre::MaterialPtr> materials;
    unsigned transformVersion = ~0u;
    bool castShadows = true;
};
struct ParticleEntry : Tracked<ParticleSystem> {
    Ogre::BillboardSet* set = nullptr;
    Ogre::SceneNode* node = nullptr;
    std::string texture;
    bool additive = false;
};

class OgreBackend final : public RenderBackend {
public:
    const char* name() const override { return "ogre"; }
    bool init(const WindowOptions& options, std::string& error) override;
    void pumpEvents() override;
    void renderFrame(Renderer::Stats& stats) override;
    bool readPixels(Image& out, std::string& error) override;
    bool saveScreenshot(const std::string& path, std::string& error) override;
    void setWindowSize(int width, int height) override;
    void dropSceneState() override;
    void shutdown() override;
    int antiAliasing() const override { return renderWindow_ ? antiAliasingAtStart_ : -1; }

private:
    SdlWindow window_;
    Ogre::LogManager* logManager_ = nullptr;
    LogBridge logBridge_;
    Ogre::Root* root_ = nullptr;
    Ogre::RenderWindow* renderWindow_ = nullptr;
    Ogre::SceneManager* scene_ = nullptr;
    Ogre::RTShader::ShaderGenerator* shaders_ = nullptr;
    std::unique_ptr<ShaderResolver> resolver_;
    Ogre::RTShader::SubRenderState* shadowState_ = nullptr;
    std::unique_ptr<OgreTextures> textures_;
    std::unique_ptr<OgreMaterials> materials_;
    Ogre::Camera* fallbackCamera_ = nullptr;
    Ogre::ManualObject* overlay_ = nullptr;

    std::unordered_map<const Camera*, CameraEntry> cameras_;
    std::unordered_map<const Light*, LightEntry> lights_;
    std::unordered_map<const MeshRenderer*, RendererEntry> renderers_;
    std::unordered_map<const ParticleSystem*, ParticleEntry> particles_;
    std::vector<const Camera*> viewportOrder_;
    unsigned qualityVersion_ = 0;
    bool shadowLight_ = false;
    bool reflections_ = false;
    int frame_ = 0;
    int antiAliasingAtStart_ = 0;

    void applyQuality();
    void applyEnvironment();
    void syncCameras();
    void syncLights();
    void syncRenderers(Renderer::Stats& stats);
    void syncParticles(Renderer::Stats& stats);
    void syncOverlay(Renderer::Stats& stats);
    void buildMesh(RendererEntry& e, const MeshRenderer& r, const Mesh& mesh);
    void rebuildViewports(const std::vector<Camera*>& cams);
    void placeNode(Ogre::SceneNode* node, const Transform& t, bool withScale);
    template <class Map, class Destroy>
    void sweep(Map& map, Destroy&& destroy);
};

bool OgreBackend::init(const WindowOptions& options, std::string& error) {
    if (!window_.open(options.title, options.width, options.height, options.resizable, error)) return false;
    std::string handle = window_.nativeHandle();
    if (handle.empty()) {
        error = "the window system is not X11; the OGRE backend needs a GLX window";
        window_.close();
        return false;
    }
    try {
        logManager_ = new Ogre::LogManager();
        // GATERUSH_OGRE_LOG=FILE keeps OGRE's full log for debugging the renderer
        const char* logFile = std::getenv("GATERUSH_OGRE_LOG");
        logManager_->createLog(logFile && *logFile ? logFile : "gaterush-ogre.log", true, false, !(logFile && *logFile))
            ->addListener(&logBridge_);
        root_ = new Ogre::Root("", "", "");
        root_->loadPlugin(std::string(kPluginDir) + "/RenderSystem_GL3Plus");
        root_->loadPlugin(std::string(kPluginDir) + "/Codec_STBI");
        // chosen in code: OGRE's configuration dialog would wait forever without a display
        auto* rs = root_->getRenderSystemByName("OpenGL 3+ Rendering Subsystem");
        if (!rs) throw std::runtime_error("the OpenGL 3+ render system did not load");
        root_->setRenderSystem(rs);
        root_->initialise(false);

        Ogre::NameValuePairList params;
        params["parentWindowHandle"] = handle;
        antiAliasingAtStart_ = options.antiAliasing >= 0 ? options.antiAliasing : QualitySettings::current().antiAliasing;
        if (antiAliasingAtStart_ > 0) params["FSAA"] = std::to_string(antiAliasingAtStart_);
        params["vsync"] = "false";
        renderWindow_ = root_->createRenderWindow("GateRush", window_.width(), window_.height(), false, &params);

        auto& rgm = Ogre::ResourceGroupManager::getSingleton();
        std::string media = kMediaDir;
        rgm.addResourceLocation(media + "/RTShaderLib/GLSL", "FileSystem", Ogre::RGN_INTERNAL);
        rgm.addResourceLocation(media + "/RTShaderLib/materials", "FileSystem", Ogre::RGN_INTERNAL);
        rgm.addResourceLocation(media + "/ShadowVolume", "FileSystem", Ogre::RGN_INTERNAL);
        if (!Ogre::RTShader::ShaderGenerator::initialize()) throw std::runtime_error("the RT shader system did not start");
        shaders_ = Ogre::RTShader::ShaderGenerator::getSingletonPtr();
        // GATERUSH_SHADER_DUMP=DIR/ writes the generated shaders there
        if (const char* dump = std::getenv("GATERUSH_SHADER_DUMP"); dump && *dump) shaders_->setShaderCachePath(dump);
        resolver_ = std::make_unique<ShaderResolver>(shaders_);
        Ogre::MaterialManager::getSingleton().addListener(resolver_.get());
        rgm.initialiseAllResourceGroups();

        scene_ = root_->createSceneManager();
        shaders_->addSceneManager(scene_);
        auto* state = shaders_->getRenderState(Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
        state->addTemplateSubRenderState(shaders_->createSubRenderState(Ogre::RTShader::PerPixelLighting::Type));

        textures_ = std::make_unique<OgreTextures>();
        materials_ = std::make_unique<OgreMaterials>(*textures_);
        fallbackCamera_ = scene_->createCamera("gaterush:fallback");
        scene_->getRootSceneNode()->createChildSceneNode()->attachObject(fallbackCamera_);

        overlay_ = scene_->createManualObject("gaterush:overlay");
        overlay_->setDynamic(true);
        overlay_->setRenderQueueGroup(Ogre::RENDER_QUEUE_OVERLAY);
        overlay_->setVisibilityFlags(kOverlayMask);
        overlay_->setCastShadows(false);
        overlay_->setQueryFlags(0);
        scene_->getRootSceneNode()->attachObject(overlay_);
    } catch (const std::exception& e) {
        error = std::string("cannot start the OGRE renderer: ") + e.what();
        shutdown();
        return false;
    }
    applyQuality();
    return true;
}

void OgreBackend::shutdown() {
    dropSceneState();
    if (materials_) materials_->clear();
    if (textures_) textures_->clear();
    materials_.reset();
    textures_.reset();
    if (shaders_ && scene_) shaders_->removeSceneManager(scene_);
    if (resolver_ && Ogre::MaterialManager::getSingletonPtr())
        Ogre::MaterialManager::getSingleton().removeListener(resolver_.get());
    if (shaders_) Ogre::RTShader::ShaderGenerator::destroy();
    shaders_ = nullptr;
    shadowState_ = nullptr;
    resolver_.reset();
    delete root_;  // also closes the render window and the scene
    root_ = nullptr;
    renderWindow_ = nullptr;
    scene_ = nullptr;
    overlay_ = nullptr;
    fallbackCamera_ = nullptr;
    delete logManager_;
    logManager_ = nullptr;
    window_.close();
}

void OgreBackend::pumpEvents() {
    if (window_.pump() && renderWindow_) {
        renderWindow_->resize(window_.width(), window_.height());
        renderWindow_->windowMovedOrResized();
    }
}

void OgreBackend::setWindowSize(int width, int height) {
    window_.setSize(width, height);
    pumpEvents();
}

void OgreBackend::applyQuality() {
    // shadow receivers without a shadow-casting light would sample a map nobody drew: all black
    bool caster = false;
    for (auto* l : GameObject::findObjectsOfType<Light>())
        if (l->isActiveAndEnabled() && l->shadows != Light::Shadows::None) caster = true;
    if (qualityVersion_ == QualitySettings::version() && caster == shadowLight_) return;
    qualityVersion_ = QualitySettings::version();
    shadowLight_ = caster;
    const auto& q = QualitySettings::current();
    auto* state = shaders_->getRenderState(Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
    if (q.shadows && caster) {
        scene_->setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_MODULATIVE_INTEGRATED);
        scene_->setShadowTexturePixelFormat(Ogre::PF_DEPTH16);
        scene_->setShadowTextureSize(static_cast<unsigned short>(q.shadowResolution));
        scene_->setShadowFarDistance(q.shadowDistance);
        // the sun's shadow camera sits this far up its beam; OGRE's 10 km default leaves a 16-bit
        // depth map too coarse for car-sized casters
        scene_->setShadowDirectionalLightExtrusionDistance(q.shadowDistance * 4);
        if (!shadowState_) {
            shadowState_ = shaders_->createSubRenderState(Ogre::RTShader::IntegratedPSSM3::Type);
            state->addTemplateSubRenderState(shadowState_);
        }
    } else {
        scene_->setShadowTechnique(Ogre::SHADOWTYPE_NONE);
        if (shadowState_) {
            state->removeSubRenderState(shadowState_);
            shadowState_ = nullptr;
        }
    }
    shaders_->invalidateScheme(Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
}

void OgreBackend::applyEnvironment() {
    const auto& env = RenderSettings::state();
    scene_->setAmbientLight(toOgreColour(env.ambientLight));
    if (env.fog) {
        Ogre::FogMode mode = env.fogMode == RenderSettings::FogMode::Linear        ? Ogre::FOG_LINEAR
                             : env.fogMode == RenderSettings::FogMode::Exponential ? Ogre::FOG_EXP
                                                                                   : Ogre::FOG_EXP2;
        scene_->setFog(mode, toOgreColour(env.fogColor), env.fogDensity, env.fogStartDistance, env.fogEndDistance);
    } else {
        scene_->setFog(Ogre::FOG_NONE);
    }
    bool refl = QualitySettings::current().reflections && ReflectionProbe::anyActive();
    reflections_ = refl;
}

void OgreBackend::placeNode(Ogre::SceneNode* node, const Transform& t, bool withScale) {
    node->setPosition(toOgre(t.position()));
    node->setOrientation(toOgre(t.rotation()));
    if (withScale) {
        vec3 s = t.lossyScale();
        node->setScale(s.x, s.y, s.z);
    }
}

template <class Map, class Destroy>
void OgreBackend::sweep(Map& map, Destroy&& destroy) {
    for (auto it = map.begin(); it != map.end();) {
        auto& e = it->second;
        if (e.life.expired()) {
            destroy(e);
            it = map.erase(it);
            continue;
        }
        if (e.seenFrame != frame_ && e.node) e.node->setVisible(false);  // inactive for now
        ++it;
    }
}

void OgreBackend::rebuildViewports(const std::vector<Camera*>& cams) {
    renderWindow_->removeAllViewports();
    viewportOrder_.clear();
    if (cams.empty()) {
        auto* vp = renderWindow_->addViewport(fallbackCamera_, 0);
        vp->setMaterialScheme(Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
        vp->setBackgroundColour(Ogre::ColourValue::Black);
        vp->setVisibilityMask(kOverlayMask);
        return;
    }
    int z = 0;
    for (auto* c : cams) {
        auto& e = cameras_[c];
        auto* vp = renderWindow_->addViewport(e.camera, z++, c->rect.x, 1.0f - c->rect.y - c->rect.w, c->rect.z, c->rect.w);
        vp->setMaterialScheme(Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
        vp->setOverlaysEnabled(false);
        viewportOrder_.push_back(c);
    }
}

void OgreBackend::syncCameras() {
    auto cams = Camera::allCameras();
    for (auto* c : cams) {
        auto& e = cameras_[c];
        if (!e.camera || e.life.lock() != c->lifeToken()) {
            if (e.camera) {  // a new camera at an old address
                renderWindow_->removeAllViewports();
                viewportOrder_.clear();
                scene_->destroyCamera(e.camera);
                scene_->destroySceneNode(e.node);
            }
            static int n = 0;
            e.camera = scene_->createCamera("camera#" + std::to_string(++n));
            e.node = scene_->getRootSceneNode()->createChildSceneNode();
            e.node->attachObject(e.camera);
            e.camera->setAutoAspectRatio(true);
            e.life = c->lifeToken();
        }
        e.seenFrame = frame_;
        e.node->setVisible(true);
        placeNode(e.node, c->transform(), false);
        e.camera->setFOVy(Ogre::Degree(std::clamp(c->fieldOfView, 1.0f, 179.0f)));
        e.camera->setNearClipDistance(std::max(0.01f, c->nearClipPlane));
        e.camera->setFarClipDistance(std::max(c->nearClipPlane + 0.1f, c->farClipPlane));
    }
    bool same = cams.size() == viewportOrder_.size() && (cams.empty() ? renderWindow_->getNumViewports() == 1 : true);
    for (std::size_t i = 0; same && i < cams.size(); ++i) same = viewportOrder_[i] == cams[i];
    if (!same || renderWindow_->getNumViewports() == 0) rebuildViewports(cams);
    // clearing and which viewport carries the overlay
    for (std::size_t i = 0; i < cams.size(); ++i) {
        auto* vp = renderWindow_->getViewport(static_cast<unsigned short>(i));
        const Camera* c = cams[i];
        const auto& env = RenderSettings::state();
        unsigned clear = 0;
        switch (c->clearFlags) {
        case Camera::ClearFlags::Skybox:
            vp->setBackgroundColour(toOgreColour(env.skyColor));
            clear = Ogre::FBT_COLOUR | Ogre::FBT_DEPTH;
            break;
        case Camera::ClearFlags::SolidColor:
            vp->setBackgroundColour(toOgreColour(c->backgroundColor));
            clear = Ogre::FBT_COLOUR | Ogre::FBT_DEPTH;
            break;
        case Camera::ClearFlags::Depth: clear = Ogre::FBT_DEPTH; break;
        case Camera::ClearFlags::Nothing: clear = 0; break;
        }
        vp->setClearEveryFrame(clear != 0, clear);
        vp->setDimensions(c->rect.x, 1.0f - c->rect.y - c->rect.w, c->rect.z, c->rect.w);
        vp->setVisibilityMask(i + 1 == cams.size() ? (kSceneMask | kOverlayMask) : kSceneMask);
    }
    sweep(cameras_, [&](CameraEntry& e) {
        renderWindow_->removeAllViewports();
        viewportOrder_.clear();
        scene_->destroyCamera(e.camera);
        scene_->destroySceneNode(e.node);
    });
    if (renderWindow_->getNumViewports() == 0) rebuildViewports(Camera::allCameras());
}

void OgreBackend::syncLights() {
    Light* sun = nullptr;
    for (auto* l : GameObject::findObjectsOfType<Light>()) {
        if (!l->isActiveAndEnabled()) continue;
        auto& e = lights_[l];
        if (!e.light || e.life.lock() != l->lifeToken()) {
            if (e.light) {
                scene_->destroyLight(e.light);
                scene_->destroySceneNode(e.node);
            }
            e.light = scene_->createLight();
            e.node = scene_->getRootSceneNode()->createChildSceneNode();
            e.node->attachObject(e.light);
            e.life = l->lifeToken();
        }
        e.seenFrame = frame_;
        e.node->setVisible(true);
        placeNode(e.node, l->transform(), false);
        e.light->setType(l->type == Light::Type::Directional ? Ogre::Light::LT_DIRECTIONAL
                         : l->type == Light::Type::Point     ? Ogre::Light::LT_POINT
                                                             : Ogre::Light::LT_SPOTLIGHT);
        Ogre::ColourValue c = toOgreColour(l->color) * l->intensity;
        e.light->setDiffuseColour(c);
        e.light->setSpecularColour(c);
        if (l->type != Light::Type::Directional) e.light->setAttenuation(l->range, 1.0f, 4.5f / l->range, 75.0f / (l->range * l->range));
        if (l->type == Light::Type::Spot) e.light->setSpotlightOuterAngle(Ogre::Degree(l->spotAngle));
        e.light->setCastShadows(l->shadows != Light::Shadows::None);
        if (l->type == Light::Type::Directional) {
            // a bounded depth range for the sun's shadow map; left open, 16-bit depth is too coarse
            // and shadows float off their casters
            float d = QualitySettings::current().shadowDistance;
            e.light->setShadowNearClipDistance(1.0f);
            e.light->setShadowFarClipDistance(std::max(10.0f, d * 6));
        }
        if (!sun && l->type == Light::Type::Directional) sun = l;
    }
    if (sun) {
        float k = 1.0f - math::clamp01(sun->shadowStrength);
        scene_->setShadowColour(Ogre::ColourValue(k, k, k));
    }
    sweep(lights_, [&](LightEntry& e) {
        scene_->destroyLight(e.light);
        scene_->destroySceneNode(e.node);
    });
}

void OgreBackend::buildMesh(RendererEntry& e, const MeshRenderer& r, const Mesh& mesh) {
    auto* mo = e.object;
    mo->clear();
    const std::size_t n = mesh.positions.size();
    // normals from the faces where the builder gave none
    std::vector<vec3> normals = mesh.normals;
    if (normals.size() != n) {
        normals.assign(n, vec3(0));
        for (auto& sm : mesh.subMeshes)
            for (std::size_t i = 0; i + 2 < sm.indices.size(); i += 3) {
                auto a = sm.indices[i], b = sm.indices[i + 1], c = sm.indices[i + 2];
                if (a >= n || b >= n || c >= n) continue;
                // clockwise front faces in a left-handed frame
                vec3 fn = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
                normals[a] += fn;
                normals[b] += fn;
                normals[c] += fn;
            }
        for (auto& v : normals) v = glm::length(v) > 1e-12f ? glm::normalize(v) : vec3(0, 1, 0);
    }
    const bool hasUv = mesh.uvs.size() == n, hasColour = mesh.colors.size() == n;
    std::vector<int> remap(n, -1);
    for (std::size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        const auto& idx = mesh.subMeshes[s].indices;
        if (idx.size() < 3) continue;
        Ogre::MaterialPtr mat = e.materials.empty() ? materials_->fallback() : e.materials[std::min(s, e.materials.size() - 1)];
        mo->begin(mat->getName(), Ogre::RenderOperation::OT_TRIANGLE_LIST, kGroup);
        std::fill(remap.begin(), remap.end(), -1);
        int next = 0;
        bool bad = false;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            std::uint32_t tri[3] = {idx[i], idx[i + 2], idx[i + 1]};  // mirrored frame: reverse the winding
            if (tri[0] >= n || tri[1] >= n || tri[2] >= n) {
                bad = true;
                continue;
            }
            for (auto v : tri) {
                if (remap[v] < 0) {
                    remap[v] = next++;
                    mo->position(toOgre(mesh.positions[v]));
                    mo->normal(toOgre(normals[v]));
                    vec2 uv = hasUv ? mesh.uvs[v] : vec2(0);
                    mo->textureCoord(uv.x, uv.y);
                    mo->colour(hasColour ? toOgreColour(mesh.colors[v]) : Ogre::ColourValue::White);
                }
            }
            mo->triangle(remap[tri[0]], remap[tri[1]], remap[tri[2]]);
        }
        if (bad) Log::warning("renderer: mesh '" + mesh.name + "' has indices past its vertices; those triangles are skipped");
        mo->end();
    }
    (void)r;
}

void OgreBackend::syncRenderers(Renderer::Stats& stats) {
    stats.drawnRenderers = 0;
    MaterialContext ctx;
    ctx.reflections = reflections_;
    for (auto* r : GameObject::findObjectsOfType<MeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !r->mesh) continue;
        auto& e = renderers_[r];
        if (!e.object || e.life.lock() != r->lifeToken()) {
            if (e.object) {
                scene_->destroyManualObject(e.object);
                scene_->destroySceneNode(e.node);
            }
            e = RendererEntry{};
            e.object = scene_->createManualObject();
            e.object->setVisibilityFlags(kSceneMask);
            e.node = scene_->getRootSceneNode()->createChildSceneNode();
            e.node->attachObject(e.object);
            e.life = r->lifeToken();
        }
        e.seenFrame = frame_;
        e.node->setVisible(true);
        ctx.receiveShadows = r->receiveShadows;
        std::vector<Ogre::MaterialPtr> mats;
        mats.reserve(r->materials.size());
        for (auto& m : r->materials) mats.push_back(materials_->get(m, ctx));
        bool meshChanged = e.mesh.lock() != r->mesh || e.meshVersion != r->mesh->version;
        bool matsChanged = mats != e.materials;
        e.materials = std::move(mats);
        if (meshChanged) {
            e.object->setDynamic(e.meshVersion != ~0u);  // a mesh that changes once will change again
            buildMesh(e, *r, *r->mesh);
            e.mesh = r->mesh;
            e.meshVersion = r->mesh->version;
        } else if (matsChanged) {
            const auto& secs = e.object->getSections();
            for (std::size_t s = 0; s < secs.size(); ++s)
                secs[s]->setMaterialName(
                    e.materials.empty() ? materials_->fallback()->getName()
                                        : e.materials[std::min(s, e.materials.size() - 1)]->getName(),
                    kGroup);
        }
        e.object->setCastShadows(r->castShadows);
        if (e.transformVersion != r->transform().version()) {
            placeNode(e.node, r->transform(), true);
            e.transformVersion = r->transform().version();
        }
        ++stats.drawnRenderers;
    }
    sweep(renderers_, [&](RendererEntry& e) {
        scene_->destroyManualObject(e.object);
        scene_->destroySceneNode(e.node);
    });
    if (frame_ % 120 == 0) materials_->prune();
}

void OgreBackend::syncParticles(Renderer::Stats& stats) {
    stats.drawnParticles = 0;
    for (auto* ps : GameObject::findObjectsOfType<ParticleSystem>()) {
        if (!ps->isActiveAndEnabled()) continue;
        auto& e = particles_[ps];
        const bool additive = ps->blend == ParticleSystem::Blend::Additive;
        if (!e.set || e.life.lock() != ps->lifeToken()) {
            if (e.set) {
                scene_->destroyBillboardSet(e.set);
                scene_->destroySceneNode(e.node);
            }
            e = ParticleEntry{};
            e.set = scene_->createBillboardSet(static_cast<unsigned>(std::max(1, ps->maxParticles)));
            e.set->setAutoextend(true);
            e.set->setVisibilityFlags(kSceneMask);
            e.set->setCastShadows(false);
            e.set->setSortingEnabled(!additive);
            e.node = scene_->getRootSceneNode()->createChildSceneNode();
            e.node->attachObject(e.set);
            e.life = ps->lifeToken();
        }
        if (e.texture != ps->texture || e.additive != additive || !e.set->getMaterial()) {
            e.set->setMaterial(materials_->particle(ps->texture, additive));
            e.texture = ps->texture;
            e.additive = additive;
        }
        e.seenFrame = frame_;
        e.node->setVisible(ps->particleCount() > 0);
        if (ps->simulationSpace == ParticleSystem::Space::Local) {
            placeNode(e.node, ps->transform(), false);
        } else {
            e.node->setPosition(Ogre::Vector3::ZERO);
            e.node->setOrientation(Ogre::Quaternion::IDENTITY);
        }
        e.set->clear();
        for (const auto& p : ps->particles()) {
            vec3 pos = ps->simulationSpace == ParticleSystem::Space::Local ? p.position : p.position;
            auto* b = e.set->createBillboard(toOgre(pos), toOgreColour(ps->colorOf(p)));
            if (!b) break;
            b->setDimensions(p.size, p.size);
            b->setRotation(Ogre::Degree(p.rotation));
        }
        stats.drawnParticles += ps->particleCount();
    }
    sweep(particles_, [&](ParticleEntry& e) {
        scene_->destroyBillboardSet(e.set);
        scene_->destroySceneNode(e.node);
    });
}

void OgreBackend::syncOverlay(Renderer::Stats& stats) {
    ui::DrawList list;
    ScreenDraw::collect(list);
    auto batches = buildScreenBatches(list);
    stats.overlayBatches = static_cast<int>(batches.size());
    stats.overlayTriangles = 0;
    overlay_->clear();
    const float w = float(std::max(1, window_.width())), h = float(std::max(1, window_.height()));
    for (auto& b : batches) {
        overlay_->begin(materials_->overlay(b.texture)->getName(), Ogre::RenderOperation::OT_TRIANGLE_LIST, kGroup);
        overlay_->estimateVertexCount(b.vertices.size());
        overlay_->estimateIndexCount(b.indices.size());
        for (auto& v : b.vertices) {
            overlay_->position(v.pos.x / w * 2 - 1, 1 - v.pos.y / h * 2, 0);
            overlay_->textureCoord(v.uv.x, v.uv.y);
            overlay_->colour(toOgreColour(v.color));
        }
        for (auto i : b.indices) overlay_->index(i);
        overlay_->end();
        stats.overlayTriangles += static_cast<int>(b.indices.size() / 3);
    }
    for (auto* sec : overlay_->getSections()) {
        sec->setUseIdentityProjection(true);
        sec->setUseIdentityView(true);
    }
    overlay_->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
}

void OgreBackend::renderFrame(Renderer::Stats& stats) {
    ++frame_;
    const auto t0 = std::chrono::steady_clock::now();
    try {
        applyQuality();
        applyEnvironment();
        syncCameras();
        syncLights();
        syncRenderers(stats);
        syncParticles(stats);
        syncOverlay(stats);
        stats.totalSyncMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        root_->renderOneFrame();
    } catch (const Ogre::Exception& e) {
        // one bad frame must not end the game; say what went wrong
        Log::error(std::string("renderer: ") + e.getFullDescription());
    }
}

bool OgreBackend::readPixels(Image& out, std::string& error) {
    if (!renderWindow_) {
        error = "no window";
        return false;
    }
    const int w = static_cast<int>(renderWindow_->getWidth()), h = static_cast<int>(renderWindow_->getHeight());
    out.width = w;
    out.height = h;
    out.rgba.assign(std::size_t(w) * h * 4, 0);
    try {
        Ogre::PixelBox box(w, h, 1, Ogre::PF_BYTE_RGBA, out.rgba.data());
        renderWindow_->copyContentsToMemory(Ogre::Box(0, 0, w, h), box, Ogre::RenderTarget::FB_AUTO);
    } catch (const Ogre::Exception& e) {
        error = e.getDescription();
        return false;
    }
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the window has no alpha to keep
    ++out.version;
    return true;
}

bool OgreBackend::saveScreenshot(const std::string& path, std::string& error) {
    Image img;
    if (!readPixels(img, error)) return false;
    try {
        Ogre::Image oimg;
        oimg.loadDynamicImage(img.rgba.data(), img.width, img.height, 1, Ogre::PF_BYTE_RGBA);
        oimg.save(path);
    } catch (const Ogre::Exception& e) {
        error = "cannot write " + path + ": " + e.getDescription();
        return false;
    }
    return true;
}

void OgreBackend::dropSceneState() {
    if (!scene_) return;
    if (renderWindow_) renderWindow_->removeAllViewports();
    viewportOrder_.clear();
    for (auto& [k, e] : cameras_) {
        scene_->destroyCamera(e.camera);
        scene_->destroySceneNode(e.node);
    }
    for (auto& [k, e] : lights_) {
        scene_->destroyLight(e.light);
        scene_->destroySceneNode(e.node);
    }
    for (auto& [k, e] : renderers_) {
        scene_->destroyManualObject(e.object);
        scene_->destroySceneNode(e.node);
    }
    for (auto& [k, e] : particles_) {
        scene_->destroyBillboardSet(e.set);
        scene_->destroySceneNode(e.node);
    }
    cameras_.clear();
    lights_.clear();
    renderers_.clear();
    particles_.clear();
    if (materials_) materials_->prune();
    qualityVersion_ = 0;  // quality settings were reset with the engine
}

}  // namespace
}  // namespace backend

std::unique_ptr<RenderBackend> createOgreBackend() { return std::make_unique<backend::OgreBackend>(); }

}  // namespace engine
