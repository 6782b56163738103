// The OGRE backend reading the scene each frame: cameras into viewports, lights, mesh renderers
// into manual objects, particle systems into billboards, and the 2D overlay.
#include <algorithm>
#include <chrono>
#include <cmath>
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

namespace engine::backend {

// Copies a transform into OGRE's right-handed frame: a position of (1, 2, 3) becomes (1, 2, -3).
// Scale needs no change of sign, since mirroring an axis leaves the size along it alone. Without
// withScale the node keeps the scale it had.
void OgreBackend::placeNode(Ogre::SceneNode* node, const Transform& t, bool withScale) {
    node->setPosition(toOgre(t.position()));
    node->setOrientation(toOgre(t.rotation()));
    if (withScale) {
        vec3 s = t.lossyScale();
        node->setScale(s.x, s.y, s.z);
    }
}

// Runs after a sync loop has stamped the entries it saw with the current frame. An entry whose
// engine object is gone is destroyed and erased; one that is alive but was not seen is only
// hidden, keeping its OGRE objects for its return, when the sync loop shows it again. Calling this
// before the loop would hide everything.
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

// Expects each camera to have its OGRE camera in cameras_ already. Viewports are added in the
// order of the list, so viewport i belongs to camera i, which syncCameras relies on, and later
// cameras draw over earlier ones.
void OgreBackend::rebuildViewports(const std::vector<Camera*>& cams) {
    renderWindow_->removeAllViewports();
    viewportOrder_.clear();
    if (cams.empty()) {
        // With no camera in the scene the window still needs a viewport, so that the UI can be
        // drawn, here over black.
        auto* vp = renderWindow_->addViewport(fallbackCamera_, 0);
        vp->setMaterialScheme(Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
        vp->setBackgroundColour(Ogre::ColourValue::Black);
        vp->setVisibilityMask(kOverlayMask);
        return;
    }
    int z = 0;
    for (auto* c : cams) {
        auto& e = cameras_[c];
        // The rect holds x, y, width and height with y counted from the bottom, while OGRE counts
        // from the top: a lower half with y = 0 and height 0.5 starts at 1 - 0 - 0.5 = 0.5.
        auto* vp = renderWindow_->addViewport(e.camera, z++, c->rect.x, 1.0f - c->rect.y - c->rect.w,
                                              c->rect.z, c->rect.w);
        vp->setMaterialScheme(Ogre::RTShader::ShaderGenerator::DEFAULT_SCHEME_NAME);
        // This concerns OGRE's own overlay system; the engine's UI is made of manual objects
        // chosen by the visibility mask.
        vp->setOverlaysEnabled(false);
        viewportOrder_.push_back(c);
    }
}

// First brings the OGRE cameras up to date, then the viewports that show them, and only then
// removes dead cameras. Viewports are rebuilt only when the list of cameras or its order changes;
// what can change within a camera is written each frame.
void OgreBackend::syncCameras() {
    auto cams = Camera::allCameras();
    for (auto* c : cams) {
        auto& e = cameras_[c];
        if (!e.camera || e.life.lock() != c->lifeToken()) {
            if (e.camera) {  // a new camera at an old address
                // The viewports refer to the camera about to be destroyed, so they go first.
                // Emptying the order as well makes the comparison below fail and the viewports
                // come back.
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
        // Keeps the projection valid for odd settings: a field of view of 0 becomes 1 degree, and
        // a far plane of 0.2 behind a near plane of 0.3 becomes 0.4.
        e.camera->setFOVy(Ogre::Degree(std::clamp(c->fieldOfView, 1.0f, 179.0f)));
        e.camera->setNearClipDistance(std::max(0.01f, c->nearClipPlane));
        e.camera->setFarClipDistance(std::max(c->nearClipPlane + 0.1f, c->farClipPlane));
    }
    // With no cameras both lists are empty and would always match, so the viewport count tells
    // whether the fallback viewport is in place.
    bool same =
        cams.size() == viewportOrder_.size() && (cams.empty() ? renderWindow_->getNumViewports() == 1 : true);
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
            // Keeps the colours drawn by earlier cameras but forgets their depth, so this camera's
            // picture lies on top of theirs.
            case Camera::ClearFlags::Depth:
                clear = Ogre::FBT_DEPTH;
                break;
            case Camera::ClearFlags::Nothing:
                clear = 0;
                break;
        }
        vp->setClearEveryFrame(clear != 0, clear);
        // A rect can change while the list of cameras stays the same, in which case
        // rebuildViewports does not run.
        vp->setDimensions(c->rect.x, 1.0f - c->rect.y - c->rect.w, c->rect.z, c->rect.w);
        // Only cameras that clear to the skybox see the dome, and only the last one carries the
        // UI, so it is drawn once and over everything. With a skybox camera followed by a
        // depth-only one the masks are 0x3 and 0x80000001.
        Ogre::uint32 mask = kSceneMask;
        if (c->clearFlags == Camera::ClearFlags::Skybox) mask |= kSkyMask;
        if (i + 1 == cams.size()) mask |= kOverlayMask;
        vp->setVisibilityMask(mask);
    }
    syncSky(cams.empty() ? nullptr : Camera::main());
    sweep(cameras_, [&](CameraEntry& e) {
        renderWindow_->removeAllViewports();
        viewportOrder_.clear();
        scene_->destroyCamera(e.camera);
        scene_->destroySceneNode(e.node);
    });
    // The sweep drops all viewports when it destroys a camera, so the live cameras get theirs back
    // before the frame is drawn.
    if (renderWindow_->getNumViewports() == 0) rebuildViewports(cams);
}

// Mirrors each registered light into OGRE, writing its settings anew every frame. The first
// directional light in registry order counts as the sun, and its strength sets the shadow colour
// for the whole scene.
void OgreBackend::syncLights() {
    Light* sun = nullptr;
    for (auto* l : RenderRegistry::lights()) {
        auto& e = lights_[l];
        // A differing life token means that another light now lives at the same address, so the
        // old OGRE light is replaced rather than reused.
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
        // The falloff is scaled to the range, which must not be zero. For a range of 10 the
        // factors are 0.45 and 0.75, so brightness at 5 units is 1 / 22, and at the full range 1 /
        // 80.5, where the cut-off is barely seen.
        if (l->type != Light::Type::Directional)
            e.light->setAttenuation(l->range, 1.0f, 4.5f / l->range, 75.0f / (l->range * l->range));
        if (l->type == Light::Type::Spot) e.light->setSpotlightOuterAngle(Ogre::Degree(l->spotAngle));
        e.light->setCastShadows(l->shadows != Light::Shadows::None);
        if (l->type == Light::Type::Directional) {
            // a bounded depth range for the sun's shadow map; left open, 16-bit depth is too coarse
            // and shadows float off their casters
            float d = QualitySettings::current().shadowDistance;
            e.light->setShadowNearClipDistance(1.0f);
            // Six times the shadow distance, but at least 10: a distance of 50 gives a far end of
            // 300, a distance of 1 gives 10.
            e.light->setShadowFarClipDistance(std::max(10.0f, d * 6));
        }
        if (!sun && l->type == Light::Type::Directional) sun = l;
    }
    if (sun) {
        // The shadow colour is what remains of the light, so a strength of 0.8 leaves 0.2 and full
        // strength gives black. Without a sun the last colour stays.
        float k = 1.0f - math::clamp01(sun->shadowStrength);
        scene_->setShadowColour(Ogre::ColourValue(k, k, k));
    }
    sweep(lights_, [&](LightEntry& e) {
        scene_->destroyLight(e.light);
        scene_->destroySceneNode(e.node);
    });
}

// Replaces the object's whole content with one section per submesh, each with its own vertices.
// e.materials must be set before the call, since sections are bound to their materials as they are
// begun.
void OgreBackend::buildMesh(RendererEntry& e, const MeshRenderer& r, const Mesh& mesh) {
    auto* mo = e.object;
    mo->clear();
    const std::size_t n = mesh.positions.size();
    // normals from the faces where the builder gave none
    std::vector<vec3> normals = mesh.normals;
    // One normal per vertex is required; a list of another length is thrown away and computed
    // anew.
    if (normals.size() != n) {
        normals.assign(n, vec3(0));
        for (auto& sm : mesh.subMeshes)
            for (std::size_t i = 0; i + 2 < sm.indices.size(); i += 3) {
                auto a = sm.indices[i], b = sm.indices[i + 1], c = sm.indices[i + 2];
                if (a >= n || b >= n || c >= n) continue;
                // clockwise front faces in a left-handed frame
                vec3 fn =
                    glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
                normals[a] += fn;
                normals[b] += fn;
                normals[c] += fn;
            }
        // Vertices used by no triangle, or only by flat ones, have no direction to normalise and
        // get straight up instead of NaN.
        for (auto& v : normals) v = glm::length(v) > 1e-12f ? glm::normalize(v) : vec3(0, 1, 0);
    }
    // Lists that do not match the vertex count are ignored as a whole: the mesh then gets zero
    // coordinates or white, the neutral value for the material's colour tracking.
    const bool hasUv = mesh.uvs.size() == n, hasColour = mesh.colors.size() == n;
    std::vector<int> remap(n, -1);
    for (std::size_t s = 0; s < mesh.subMeshes.size(); ++s) {
        const auto& idx = mesh.subMeshes[s].indices;
        if (idx.size() < 3) continue;
        // When submeshes outnumber materials the last material serves the rest: with two
        // materials, submesh 3 uses index 1.
        Ogre::MaterialPtr mat =
            e.materials.empty() ? materials_->fallback() : e.materials[std::min(s, e.materials.size() - 1)];
        mo->begin(mat->getName(), Ogre::RenderOperation::OT_TRIANGLE_LIST, kGroup);
        // Each section counts its vertices from zero, so numbers given in the previous section
        // mean nothing here.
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
                // A vertex is written when first used and then shared. Triangles (4, 7, 9) and (4,
                // 9, 2), reversed to (4, 9, 7) and (4, 2, 9), become (0, 1, 2) and (0, 3, 1) with
                // four vertices. The position call must come first, as it starts a new vertex in
                // OGRE.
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
        if (bad)
            Log::warning("renderer: mesh '" + mesh.name +
                         "' has indices past its vertices; those triangles are skipped");
        mo->end();
    }
    (void)r;
}

namespace {
// Within a render-queue group OGRE draws lower priorities first. Opaque meshes go by their
// material's queue (the ground sheet asks to come after what stands on it), then nearest first:
// what a near mesh covers is rejected by the depth test before it is shaded, and a software
// rasteriser pays for every shaded pixel. Blended meshes keep their queue order only; OGRE sorts
// them back to front itself.
constexpr int kQueueSteps = 64;
// Queue offset and distance share one 16-bit priority; the largest, 63 * 48 + 47 = 3071, fits well
// within it.
constexpr int kDistanceSteps = 48;

// Gives the place within the queue group. For opaque meshes the queue offset weighs more than any
// distance, since the distance step stays below kDistanceSteps: offset 2 at distance 3 gives 2 *
// 48 + 8 = 104.
Ogre::ushort drawPriority(const RendererEntry& e, const Ogre::Vector3& eye, bool blended) {
    if (blended) return static_cast<Ogre::ushort>(e.queueOffset);
    // The box is derived from the node's current placement, so the node must be placed before this
    // is called. An empty or infinite box counts as distance 0.
    const Ogre::AxisAlignedBox& box = e.object->getWorldBoundingBox(true);
    const float d = box.isFinite() ? box.distance(eye) : 0.0f;  // 0 inside the box
    // Steps grow with distance, fine near the eye where covering matters most: distance 3 gives
    // step 8, distance 1000 step 39, and from about 3443 on it stays at 47.
    const int step = std::min(kDistanceSteps - 1, static_cast<int>(4 * std::log2(1 + d)));
    return static_cast<Ogre::ushort>(e.queueOffset * kDistanceSteps + step);
}
}  // namespace

// Keeps one manual object per mesh renderer and does the costly work only on change: geometry when
// the mesh or material set differs, placement when the transform's version moves. Draw order is
// computed every frame, because it depends on where the main camera is.
void OgreBackend::syncRenderers(Renderer::Stats& stats) {
    stats.drawnRenderers = 0;
    const Camera* mainCam = Camera::main();
    const Ogre::Vector3 eye = mainCam ? toOgre(mainCam->transform().position()) : Ogre::Vector3::ZERO;
    MaterialContext ctx;
    ctx.reflections = reflections_;
    for (auto* r : RenderRegistry::renderers()) {
        // A renderer without a mesh is not stamped with the frame, so the sweep hides what it drew
        // before.
        if (!r->mesh) continue;
        auto& e = renderers_[r];
        if (!e.object || e.life.lock() != r->lifeToken()) {
            if (e.object) {
                scene_->destroyManualObject(e.object);
                scene_->destroySceneNode(e.node);
            }
            // Resetting the entry also resets its versions, which marks mesh and transform as
            // changed and fills the new object below.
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
        // Asked for every frame even when nothing seems to change, because this call is also what
        // rebuilds edited materials and uploads edited pictures.
        for (auto& m : r->materials) mats.push_back(materials_->get(m, ctx));
        bool meshChanged = e.mesh.lock() != r->mesh || e.meshVersion != r->mesh->version;
        // Compares handles, not contents: a material edited in place keeps its handle and does not
        // cause the mesh to be rebuilt.
        bool matsChanged = mats != e.materials;
        e.materials = std::move(mats);
        if (meshChanged || matsChanged) {
            // a new material set rebuilds the sections too: rare (shop previews, settings), and
            // OGRE's manual objects do not reliably take a material swap on a built section
            if (meshChanged)
                e.object->setDynamic(e.meshVersion != ~0u);  // a mesh that changes once will change again
            // On an entry's first build the stored version is still ~0u, so the buffers are
            // static; a later mesh change finds a real version and makes them dynamic.
            buildMesh(e, *r, *r->mesh);
            e.mesh = r->mesh;
            e.meshVersion = r->mesh->version;
        }
        if (matsChanged || meshChanged) {
            // The object has one queue for all its sections, so a single transparent material
            // moves the whole renderer behind the sky in draw order.
            e.blended = std::any_of(e.materials.begin(), e.materials.end(),
                                    [](const Ogre::MaterialPtr& m) { return m && m->isTransparent(); });
            e.queueOffset = 0;  // the engine material's queue, counted from its kind's first
            // Starts at the upper end of its kind so that the lowest queue among the materials
            // wins; null materials have no say. The clamp below keeps the offset within the steps
            // that drawPriority can encode.
            int lowest = e.blended ? Material::QueueOverlay : Material::QueueTransparent;
            for (auto& m : r->materials)
                if (m) lowest = std::min(lowest, m->renderQueue);
            e.queueOffset =
                std::clamp(lowest - (e.blended ? Material::QueueTransparent : Material::QueueGeometry), 0,
                           kQueueSteps - 1);
        }
        // Must come before the priority is set, as that measures the distance from the placed box.
        if (e.transformVersion != r->transform().version()) {
            placeNode(e.node, r->transform(), true);
            e.transformVersion = r->transform().version();
        }
        e.object->setRenderQueueGroupAndPriority(e.blended ? kBlendedQueue : kOpaqueQueue,
                                                 drawPriority(e, eye, e.blended));
        e.object->setCastShadows(r->castShadows);
        // OGRE takes 0 as no limit, so a negative distance also means that the mesh is drawn at
        // any range.
        e.object->setRenderingDistance(std::max(0.0f, r->drawDistance));
        // Counts the renderers handed to OGRE, before it culls those outside the view.
        ++stats.drawnRenderers;
    }
    sweep(renderers_, [&](RendererEntry& e) {
        scene_->destroyManualObject(e.object);
        scene_->destroySceneNode(e.node);
    });
    if (frame_ % 120 == 0) materials_->prune();
}

// Refills one billboard set per particle system from scratch each frame, so no particle needs
// tracking between frames.
void OgreBackend::syncParticles(Renderer::Stats& stats) {
    stats.drawnParticles = 0;
    for (auto* ps : RenderRegistry::particleSystems()) {
        auto& e = particles_[ps];
        const bool additive = ps->blend == ParticleSystem::Blend::Additive;
        if (!e.set || e.life.lock() != ps->lifeToken()) {
            if (e.set) {
                scene_->destroyBillboardSet(e.set);
                scene_->destroySceneNode(e.node);
            }
            e = ParticleEntry{};
            // The pool starts at the system's own limit, at least 1, and may grow past it.
            e.set = scene_->createBillboardSet(static_cast<unsigned>(std::max(1, ps->maxParticles)));
            e.set->setAutoextend(true);
            e.set->setVisibilityFlags(kSceneMask);
            e.set->setCastShadows(false);
            // Sums come out the same in any order, so additive particles skip the sorting that
            // alpha blending needs.
            e.set->setSortingEnabled(!additive);
            e.set->setRenderQueueGroupAndPriority(kBlendedQueue, 0);  // sorted with the blended meshes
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
        // An empty system has nothing to draw, so its node is hidden while its set is kept.
        e.node->setVisible(ps->particleCount() > 0);
        // Local particles move with the system, so the node takes its place and rotation.
        // Otherwise positions are already in world space and the node must stay at the origin, or
        // they would be moved twice.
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

// Builds the dome as a unit sphere part once, then only moves and scales it. The material is
// requested before the camera check, so the picture stays current even when there is no main
// camera.
void OgreBackend::syncSky(const Camera* cam) {
    // the picture carries the gradient, the sun and the clouds; the dome only places it
    // (asked for every frame: that re-uploads the picture when a scene sets another sky)
    const Ogre::MaterialPtr skyMat = materials_->sky(builtin::skyTexture());
    if (!skyBuilt_) {
        skyBuilt_ = true;
        sky_->clear();
        sky_->begin(skyMat->getName(), Ogre::RenderOperation::OT_TRIANGLE_LIST, kGroup);
        // rings from below the horizon (so a pitched-down view never shows the clear colour) to the top
        const int rings = 16, segments = 48;
        const float lowest = builtin::SkyLowestElevation;
        // Both loops run one step past the number of cells, giving 17 x 49 = 833 vertices. The
        // last column repeats the first direction with u = 1; without it the final strip would run
        // from 47/48 back to 0 and squeeze the whole picture into it.
        for (int r = 0; r <= rings; ++r) {
            float elev = lowest + (1.5707963f - lowest) * r / rings;
            for (int s = 0; s <= segments; ++s) {
                float az = 6.2831853f * s / segments;
                // the picture's directions are the game's (left-handed): its sun stands where the light comes
                // from
                sky_->position(toOgre(
                    vec3(std::cos(elev) * std::cos(az), std::sin(elev), std::cos(elev) * std::sin(az))));
                sky_->colour(Ogre::ColourValue::White);
                // The picture's top row belongs to the zenith: v is 1 on the lowest ring and 0 on
                // the highest.
                sky_->textureCoord(float(s) / segments, 1.0f - float(r) / rings);
            }
        }
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < segments; ++s) {
                // The vertex above a is one ring of 49 further on: ring 1, segment 2 has a = 51
                // and b = 100, giving triangles (51, 100, 52) and (52, 100, 101). Their winding
                // does not matter, as the sky material culls nothing.
                std::uint32_t a = r * (segments + 1) + s, b = a + segments + 1;
                sky_->triangle(a, b, a + 1);
                sky_->triangle(a + 1, b, b + 1);
            }
        sky_->end();
        // The vertex shader moves the dome's depth, so culling by its real bounds would be
        // misleading; an infinite box keeps it drawn.
        sky_->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
    }
    if (!cam) return;
    // Centred on the camera, so moving through the scene brings the sky no nearer.
    skyNode_->setPosition(toOgre(cam->transform().position()));
    float r =
        std::max(1.0f, cam->farClipPlane * 0.5f);  // inside the far plane; its shader pins its depth there
    // Half the far distance, so a far plane of 1000 gives a dome of radius 500.
    skyNode_->setScale(r, r, r);
}

// Returns the manual object for a batch, creating those missing up to it. The first is overlay_
// itself. Objects are kept for later frames, and the index doubles as priority, so later batches
// draw over earlier ones.
Ogre::ManualObject* OgreBackend::overlayPart(std::size_t index) {
    if (overlayParts_.empty()) overlayParts_.push_back(overlay_);
    while (overlayParts_.size() <= index) {
        auto* part = scene_->createManualObject("gaterush:overlay:" + std::to_string(overlayParts_.size()));
        part->setDynamic(true);
        part->setVisibilityFlags(kOverlayMask);
        part->setCastShadows(false);
        // Leaves UI geometry out of OGRE's scene queries, where its clip-space positions would
        // make no sense.
        part->setQueryFlags(0);
        scene_->getRootSceneNode()->attachObject(part);
        overlayParts_.push_back(part);
    }
    auto* part = overlayParts_[index];
    part->setRenderQueueGroupAndPriority(Ogre::RENDER_QUEUE_OVERLAY, static_cast<Ogre::ushort>(index));
    return part;
}

// Collects this frame's 2D drawing, already grouped into batches, and writes each batch into its
// own overlay part.
void OgreBackend::syncOverlay(Renderer::Stats& stats) {
    ui::DrawList list;
    ScreenDraw::collect(list);
    auto batches = buildScreenBatches(list);
    stats.overlayBatches = static_cast<int>(batches.size());
    stats.overlayTriangles = 0;
    // At least 1, so a window reported with zero size does not cause a division by zero.
    const float w = float(std::max(1, window_.width())), h = float(std::max(1, window_.height()));
    for (std::size_t n = 0; n < batches.size(); ++n) {
        auto& b = batches[n];
        auto* part = overlayPart(n);
        part->clear();
        part->begin(materials_->overlay(b.texture)->getName(), Ogre::RenderOperation::OT_TRIANGLE_LIST,
                    kGroup);
        part->estimateVertexCount(b.vertices.size());
        part->estimateIndexCount(b.indices.size());
        for (auto& v : b.vertices) {
            // Pixels from the top left become clip coordinates: in an 800 x 600 window, (200, 150)
            // gives (-0.5, 0.5). The y axis is flipped because clip space points up.
            part->position(v.pos.x / w * 2 - 1, 1 - v.pos.y / h * 2, 0);
            part->textureCoord(v.uv.x, v.uv.y);
            part->colour(toOgreColour(v.color));
        }
        for (auto i : b.indices) part->index(i);
        part->end();
        // The flags belong to the sections, and those are made anew each frame, so they are set
        // after end(). With both matrices at identity, positions reach the screen as written.
        for (auto* sec : part->getSections()) {
            sec->setUseIdentityProjection(true);
            sec->setUseIdentityView(true);
        }
        // Read as world positions, these points form a small square at the origin, which would be
        // culled whenever the camera looks away.
        part->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
        stats.overlayTriangles += static_cast<int>(b.indices.size() / 3);
    }
    // A frame with fewer batches than an earlier one would otherwise go on showing the old text
    // and pictures in the unused parts.
    for (std::size_t n = batches.size(); n < overlayParts_.size(); ++n) overlayParts_[n]->clear();
    // Until the first batch ever, overlayParts_ is empty and the loop above does not reach
    // overlay_.
    if (batches.empty()) overlay_->clear();
}

// Destroys what mirrors engine objects but keeps the sky, the overlay parts and the fallback
// camera, which belong to the backend. Does nothing when there is no scene manager.
void OgreBackend::dropSceneState() {
    if (!scene_) return;
    // Viewports refer to the cameras destroyed next, so they go first; the following syncCameras
    // finds none and builds them again.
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
    // Runs after the manual objects are gone, so materials that only the old scene used can be
    // dropped at once instead of waiting for the periodic prune in syncRenderers.
    if (materials_) materials_->prune();
    qualityVersion_ = 0;  // quality settings were reset with the engine
}

}  // namespace engine::backend
