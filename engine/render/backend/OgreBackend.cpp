// The OGRE 1.12 backend: GL3Plus with the RT shader system, drawing into the SDL window. Each frame
// it reads the scene (OgreSceneSync.cpp) and draws it with the 2D overlay on top.
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/BuiltinTextures.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenDraw.h"
#include "engine/render/backend/OgreBackend.h"

namespace engine {
namespace backend {
namespace {
// Both come from build-time macros: init loads the plugins from the first and the shader library
// from the second.
const char* const kPluginDir = GATERUSH_OGRE_PLUGIN_DIR;
const char* const kMediaDir = GATERUSH_OGRE_MEDIA_DIR;
}  // namespace

// The order matters: the SDL window comes first because OGRE draws inside it, then the log, Root
// and render system, then the render window, whose GL context the resources and shaders need. On
// failure, error is set and what was built is taken down again.
bool OgreBackend::init(const WindowOptions& options, std::string& error) {
    if (!window_.open(options.title, options.width, options.height, options.resizable, error)) return false;
    std::string handle = window_.nativeHandle();
    if (handle.empty()) {
        error = "the window system is not X11; the OGRE backend needs a GLX window";
        window_.close();
        return false;
    }
    try {
        // Made before Root, which would otherwise create a log manager of its own. Root does not
        // own this one, so shutdown deletes it.
        logManager_ = new Ogre::LogManager();
        // GATERUSH_OGRE_LOG=FILE keeps OGRE's full log for debugging the renderer
        const char* logFile = std::getenv("GATERUSH_OGRE_LOG");
        // Without the variable the last argument is true and no file is written; messages then go
        // to logBridge_ alone.
        logManager_
            ->createLog(logFile && *logFile ? logFile : "gaterush-ogre.log", true, false,
                        !(logFile && *logFile))
            ->addListener(&logBridge_);
        root_ = new Ogre::Root("", "", "");
        root_->loadPlugin(std::string(kPluginDir) + "/RenderSystem_GL3Plus");
        root_->loadPlugin(std::string(kPluginDir) + "/Codec_STBI");
        // chosen in code: OGRE's configuration dialog would wait forever without a display
        auto* rs = root_->getRenderSystemByName("OpenGL 3+ Rendering Subsystem");
        if (!rs) throw std::runtime_error("the OpenGL 3+ render system did not load");
        root_->setRenderSystem(rs);
        // False means no automatic window; the one below needs the SDL handle.
        root_->initialise(false);

        Ogre::NameValuePairList params;
        // OGRE makes its window a child of the SDL window, which is why pumpEvents passes size
        // changes on.
        params["parentWindowHandle"] = handle;
        // With -1 in the options and 4 in the quality level, FSAA becomes "4"; a result of 0
        // leaves the parameter out.
        antiAliasingAtStart_ =
            options.antiAliasing >= 0 ? options.antiAliasing : QualitySettings::current().antiAliasing;
        if (antiAliasingAtStart_ > 0) params["FSAA"] = std::to_string(antiAliasingAtStart_);
        params["vsync"] = "false";
        renderWindow_ =
            root_->createRenderWindow("GateRush", window_.width(), window_.height(), false, &params);

        auto& rgm = Ogre::ResourceGroupManager::getSingleton();
        std::string media = kMediaDir;
        // The locations must be known before the shader generator starts and before
        // initialiseAllResourceGroups parses the scripts in them.
        rgm.addResourceLocation(media + "/RTShaderLib/GLSL", "FileSystem", Ogre::RGN_INTERNAL);
        rgm.addResourceLocation(media + "/RTShaderLib/materials", "FileSystem", Ogre::RGN_INTERNAL);
        rgm.addResourceLocation(media + "/ShadowVolume", "FileSystem", Ogre::RGN_INTERNAL);
        if (!Ogre::RTShader::ShaderGenerator::initialize())
            throw std::runtime_error("the RT shader system did not start");
        shaders_ = Ogre::RTShader::ShaderGenerator::getSingletonPtr();
        // GATERUSH_SHADER_DUMP=DIR/ writes the generated shaders there
        if (const char* dump = std::getenv("GATERUSH_SHADER_DUMP"); dump && *dump)
            shaders_->setShaderCachePath(dump);
        // OGRE keeps a plain pointer to this listener, so shutdown unregisters it before freeing
        // it.
        resolver_ = std::make_unique<ShaderResolver>(shaders_);
        Ogre::MaterialManager::getSingleton().addListener(resolver_.get());
        rgm.initialiseAllResourceGroups();

        scene_ = root_->createSceneManager();
        shaders_->addSceneManager(scene_);
        auto* state = shaders_->getRenderState(Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
        // A template state goes into each shader generated for the default scheme, so lighting is
        // computed per pixel there.
        state->addTemplateSubRenderState(
            shaders_->createSubRenderState(Ogre::RTShader::PerPixelLighting::Type));

        textures_ = std::make_unique<OgreTextures>();
        materials_ = std::make_unique<OgreMaterials>(*textures_);
        fallbackCamera_ = scene_->createCamera("gaterush:fallback");
        scene_->getRootSceneNode()->createChildSceneNode()->attachObject(fallbackCamera_);

        overlay_ = scene_->createManualObject("gaterush:overlay");
        // Tells OGRE to expect frequent rewrites of this geometry.
        overlay_->setDynamic(true);
        overlay_->setRenderQueueGroup(Ogre::RENDER_QUEUE_OVERLAY);
        overlay_->setVisibilityFlags(kOverlayMask);
        overlay_->setCastShadows(false);
        overlay_->setQueryFlags(0);
        scene_->getRootSceneNode()->attachObject(overlay_);

        // the sky: a dome round the camera, graded from the horizon up, drawn behind the opaque scene
        sky_ = scene_->createManualObject("gaterush:sky");
        sky_->setRenderQueueGroup(kSkyQueue);
        sky_->setVisibilityFlags(kSkyMask);
        sky_->setCastShadows(false);
        sky_->setQueryFlags(0);
        skyNode_ = scene_->getRootSceneNode()->createChildSceneNode();
        skyNode_->attachObject(sky_);
    } catch (const std::exception& e) {
        // Ogre::Exception derives from std::exception, so OGRE's errors and the two thrown above
        // both end here. shutdown tests its pointers and can therefore take down a half-finished
        // start.
        error = std::string("cannot start the OGRE renderer: ") + e.what();
        shutdown();
        return false;
    }
    applyQuality();
    return true;
}

// Undoes init roughly in reverse and also runs after a failed init, when some members are still
// null. Pointers to objects that OGRE owns are only forgotten, since deleting Root frees them.
void OgreBackend::shutdown() {
    dropSceneState();
    if (materials_) materials_->clear();
    if (textures_) textures_->clear();
    // The materials were built on *textures_, so they go first.
    materials_.reset();
    textures_.reset();
    // The generator has to let go of the scene while both still exist.
    if (shaders_ && scene_) shaders_->removeSceneManager(scene_);
    // The manager lives only as long as Root, and init can fail before Root is made.
    if (resolver_ && Ogre::MaterialManager::getSingletonPtr())
        Ogre::MaterialManager::getSingleton().removeListener(resolver_.get());
    if (shaders_) Ogre::RTShader::ShaderGenerator::destroy();
    shaders_ = nullptr;
    // Belongs to the shader generator, which has just been destroyed.
    shadowState_ = nullptr;
    resolver_.reset();
    delete root_;  // also closes the render window and the scene
    root_ = nullptr;
    renderWindow_ = nullptr;
    scene_ = nullptr;
    overlay_ = nullptr;
    overlayParts_.clear();
    sky_ = nullptr;
    skyNode_ = nullptr;
    skyBuilt_ = false;
    fallbackCamera_ = nullptr;
    // Root still logs while it closes, so the log manager must outlast it.
    delete logManager_;
    logManager_ = nullptr;
    // Last, because the render window was a child of this one.
    window_.close();
}

// The child window does not follow the SDL window by itself, so its size is set by hand whenever
// pump() reports a change.
void OgreBackend::pumpEvents() {
    if (window_.pump() && renderWindow_) {
        renderWindow_->resize(window_.width(), window_.height());
        renderWindow_->windowMovedOrResized();
    }
}

// Pumps at once, so a resize event that is already waiting reaches the render window before this
// returns.
void OgreBackend::setWindowSize(int width, int height) {
    window_.setSize(width, height);
    pumpEvents();
}

// Runs each frame but does its work only when the quality version changes or the first
// shadow-casting light appears or the last one goes. The early return matters because invalidating
// the scheme makes the shaders be generated again.
void OgreBackend::applyQuality() {
    // shadow receivers without a shadow-casting light would sample a map nobody drew: all black
    bool caster = false;
    for (auto* l : RenderRegistry::lights())
        if (l->shadows != Light::Shadows::None) caster = true;
    if (qualityVersion_ == QualitySettings::version() && caster == shadowLight_) return;
    qualityVersion_ = QualitySettings::version();
    shadowLight_ = caster;
    const auto& q = QualitySettings::current();
    auto* state = shaders_->getRenderState(Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
    if (q.shadows && caster) {
        // The integrated technique leaves the shadow lookup to the receivers' own shaders, so it
        // needs the IntegratedPSSM3 state added below.
        scene_->setShadowTechnique(Ogre::SHADOWTYPE_TEXTURE_MODULATIVE_INTEGRATED);
        scene_->setShadowTexturePixelFormat(Ogre::PF_DEPTH16);
        // The resolution must fit in 16 bits.
        scene_->setShadowTextureSize(static_cast<unsigned short>(q.shadowResolution));
        scene_->setShadowFarDistance(q.shadowDistance);
        // the sun's shadow camera sits this far up its beam; OGRE's 10 km default leaves a 16-bit
        // depth map too coarse for car-sized casters
        scene_->setShadowDirectionalLightExtrusionDistance(q.shadowDistance * 4);
        // Added once and kept through later quality changes, so the scheme does not collect
        // duplicates.
        if (!shadowState_) {
            shadowState_ = shaders_->createSubRenderState(Ogre::RTShader::IntegratedPSSM3::Type);
            state->addTemplateSubRenderState(shadowState_);
        }
    } else {
        scene_->setShadowTechnique(Ogre::SHADOWTYPE_NONE);
        if (shadowState_) {
            // Removing the state also destroys it; the null pointer lets a later switch to shadows
            // make a new one.
            state->removeSubRenderState(shadowState_);
            shadowState_ = nullptr;
        }
    }
    // Shaders already generated still follow the old settings; this has them rebuilt on next use.
    shaders_->invalidateScheme(Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
}

void OgreBackend::applyEnvironment() {
    const auto& env = RenderSettings::state();
    scene_->setAmbientLight(toOgreColour(env.ambientLight));
    if (env.fog) {
        // A mode that is neither Linear nor Exponential becomes squared exponential. OGRE uses the
        // density for the exponential modes and the two distances for the linear one.
        Ogre::FogMode mode = env.fogMode == RenderSettings::FogMode::Linear        ? Ogre::FOG_LINEAR
                             : env.fogMode == RenderSettings::FogMode::Exponential ? Ogre::FOG_EXP
                                                                                   : Ogre::FOG_EXP2;
        scene_->setFog(mode, toOgreColour(env.fogColor), env.fogDensity, env.fogStartDistance,
                       env.fogEndDistance);
    } else {
        scene_->setFog(Ogre::FOG_NONE);
    }
    // Needs both the quality setting and an active probe, and is worked out anew each frame.
    bool refl = QualitySettings::current().reflections && ReflectionProbe::anyActive();
    reflections_ = refl;
}

// Settings come first, then the scene is copied into OGRE, then the frame is drawn. An
// Ogre::Exception in a sync step skips the remaining steps and the drawing of that frame; other
// exceptions pass through to the caller.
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
        // Taken before drawing, so it measures the settings and sync steps alone. A frame that
        // fails earlier adds nothing.
        stats.totalSyncMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        root_->renderOneFrame();
    } catch (const Ogre::Exception& e) {
        // one bad frame must not end the game; say what went wrong
        Log::error(std::string("renderer: ") + e.getFullDescription());
    }
}

// The picture has the render window's current size. If the copy fails, out already has that size
// but no dependable pixels.
bool OgreBackend::readPixels(Image& out, std::string& error) {
    if (!renderWindow_) {
        error = "no window";
        return false;
    }
    const int w = static_cast<int>(renderWindow_->getWidth()),
              h = static_cast<int>(renderWindow_->getHeight());
    out.width = w;
    out.height = h;
    // Widened to size_t before multiplying, so the byte count is not computed in int: 1280 x 720
    // needs 3,686,400 bytes.
    out.rgba.assign(std::size_t(w) * h * 4, 0);
    try {
        // The box only points at out.rgba, so the copy writes straight into it; the vector must
        // not be resized in between.
        Ogre::PixelBox box(w, h, 1, Ogre::PF_BYTE_RGBA, out.rgba.data());
        renderWindow_->copyContentsToMemory(Ogre::Box(0, 0, w, h), box, Ogre::RenderTarget::FB_AUTO);
    } catch (const Ogre::Exception& e) {
        error = e.getDescription();
        return false;
    }
    for (std::size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;  // the window has no alpha to keep
    ++out.version;
    return true;
}

bool OgreBackend::saveScreenshot(const std::string& path, std::string& error) {
    Image img;
    if (!readPixels(img, error)) return false;
    try {
        Ogre::Image oimg;
        // oimg uses the pixels of img without copying or owning them, so img has to live until the
        // save is done.
        oimg.loadDynamicImage(img.rgba.data(), img.width, img.height, 1, Ogre::PF_BYTE_RGBA);
        // The file extension picks the format; the codec plugin loaded in init does the encoding.
        oimg.save(path);
    } catch (const Ogre::Exception& e) {
        error = "cannot write " + path + ": " + e.getDescription();
        return false;
    }
    return true;
}

}  // namespace backend

// Opening the window and starting OGRE is left to init, which can report failure.
std::unique_ptr<RenderBackend> createOgreBackend() {
    return std::make_unique<backend::OgreBackend>();
}

}  // namespace engine
