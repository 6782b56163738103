/*
 * Follows components in and out of the lists the renderer draws from, by creating, copying,
 * disabling, deactivating and destroying their objects. The checks compare whole lists, so order
 * and duplicates count as well as membership. A final engine reset must empty them.
 */
#include "engine/render/RenderRegistry.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/SkidMarks.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using RenderRegistryTest = testsupport::EngineTest;

// What the renderer draws is exactly what is enabled: every way in and out of the lists.
TEST_F(RenderRegistryTest, HoldsTheEnabledComponentsInEnableOrder) {
    loadScene("Registry", [](Scene&) {});
    // The reference is held for the whole test, so it must keep showing the current list after
    // every change, the reset included.
    const auto& renderers = RenderRegistry::renderers();
    auto* car = GameObject::createTemplate("Car");
    car->addComponent<MeshRenderer>();
    car->addComponent<Light>();
    EXPECT_TRUE(renderers.empty());  // templates draw nothing
    EXPECT_TRUE(RenderRegistry::lights().empty());

    auto* road = GameObject::create("Road")->addComponent<MeshRenderer>();
    auto* copy = instantiate(*car);
    auto* copyRenderer = copy->getComponent<MeshRenderer>();
    EXPECT_EQ(renderers, (std::vector<MeshRenderer*>{road, copyRenderer}));
    EXPECT_EQ(RenderRegistry::lights().size(), 1u);

    road->setEnabled(false);
    EXPECT_EQ(renderers, std::vector<MeshRenderer*>{copyRenderer});
    road->setEnabled(true);  // back in, after the copy
    EXPECT_EQ(renderers, (std::vector<MeshRenderer*>{copyRenderer, road}));
    copy->setActive(false);
    EXPECT_EQ(renderers, std::vector<MeshRenderer*>{road});
    EXPECT_TRUE(RenderRegistry::lights().empty());
    // Made active again first, so that destroy() has to take a listed renderer out; an inactive
    // copy would already be gone from the list.
    copy->setActive(true);
    destroy(copy);
    // The check waits one step, which leaves room for the removal to happen at the end of the
    // frame.
    step(1);
    EXPECT_EQ(renderers, std::vector<MeshRenderer*>{road});

    // the other kinds, and the renderer a skid-mark strip adds for itself
    auto* fx = GameObject::create("Fx");
    auto* ps = fx->addComponent<ParticleSystem>();
    fx->addComponent<ReflectionProbe>();
    fx->addComponent<Camera>();
    fx->addComponent<SkidMarks>();
    EXPECT_EQ(RenderRegistry::particleSystems(), std::vector<ParticleSystem*>{ps});
    EXPECT_TRUE(ReflectionProbe::anyActive());
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    // One is the road and the other belongs to the skid marks, as the test adds no MeshRenderer to
    // "Fx" itself.
    EXPECT_EQ(renderers.size(), 2u);

    Engine::reset();
    EXPECT_TRUE(renderers.empty());
    EXPECT_TRUE(RenderRegistry::cameras().empty());
    EXPECT_TRUE(RenderRegistry::particleSystems().empty());
    EXPECT_TRUE(RenderRegistry::reflectionProbes().empty());
}

}  // namespace
