#pragma once
// Engine-internal: the OGRE backend, split between its set-up and frame code (OgreBackend.cpp)
// and its reading of the scene (OgreSceneSync.cpp).
#include <Ogre.h>
#include <RTShaderSystem/OgreRTShaderSystem.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/backend/OgreResources.h"
#include "engine/render/backend/SdlWindow.h"

namespace engine::backend {

constexpr Ogre::uint32 kSceneMask = 0x1;
constexpr Ogre::uint32 kSkyMask = 0x2;
constexpr Ogre::uint32 kOverlayMask = 0x80000000u;

// Draw order: the opaque scene, then the sky dome where nothing covered it (every pixel the scene
// drew is rejected by the depth test before the sky's texture is read), then what blends over both.
constexpr Ogre::uint8 kOpaqueQueue = Ogre::RENDER_QUEUE_MAIN;
constexpr Ogre::uint8 kSkyQueue = Ogre::RENDER_QUEUE_6;
constexpr Ogre::uint8 kBlendedQueue = Ogre::RENDER_QUEUE_7;

// Materials asked for by the RT shader scheme get their shader-based technique made on demand.
class ShaderResolver : public Ogre::MaterialManager::Listener {
  public:
    explicit ShaderResolver(Ogre::RTShader::ShaderGenerator* sg) : sg_(sg) {}
    Ogre::Technique* handleSchemeNotFound(unsigned short, const Ogre::String& scheme, Ogre::Material* mat,
                                          unsigned short, const Ogre::Renderable*) override {
        if (scheme != Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME) return nullptr;
        if (!sg_->createShaderBasedTechnique(*mat, Ogre::MaterialManager::DEFAULT_SCHEME_NAME, scheme))
            return nullptr;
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
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel lml, bool, const Ogre::String&,
                       bool&) override {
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
    bool blended = false;  // drawn after the sky
    int queueOffset = 0;   // the material's queue past the first of its kind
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
    // One object per screen batch, each at its own render-queue priority: OGRE does not keep the
    // order of sections with different materials, and the UI's draw order is its layering.
    std::vector<Ogre::ManualObject*> overlayParts_;
    Ogre::ManualObject* overlayPart(std::size_t index);
    Ogre::ManualObject* sky_ = nullptr;
    Ogre::SceneNode* skyNode_ = nullptr;
    bool skyBuilt_ = false;  // the dome's mesh; its picture follows the sky settings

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
    void syncSky(const Camera* cam);
    void buildMesh(RendererEntry& e, const MeshRenderer& r, const Mesh& mesh);
    void rebuildViewports(const std::vector<Camera*>& cams);
    void placeNode(Ogre::SceneNode* node, const Transform& t, bool withScale);
    template <class Map, class Destroy>
    void sweep(Map& map, Destroy&& destroy);
};

}  // namespace engine::backend
