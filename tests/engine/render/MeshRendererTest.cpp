#include "engine/render/MeshRenderer.h"

#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

using MeshRendererTest = testsupport::EngineTest;

// A recolour of one copy of a template stays on that copy: neither the template nor a second copy
// (nor a copy of the recoloured copy made before the change) takes it.
TEST_F(MeshRendererTest, CopiesOwnTheirMaterials) {
    loadScene("Materials", [](Scene&) {});
    auto* tmpl = GameObject::createTemplate("Car");
    auto* body = GameObject::createTemplate("Body");
    body->transform().setParent(&tmpl->transform(), false);
    auto* r = body->addComponent<MeshRenderer>();
    r->materials = {std::make_shared<Material>("Car_bodycolor", shaders::CarBody),
                    std::make_shared<Material>("Car_glass")};
    r->materials[0]->setColor("_Color", vec4(1, 0, 0, 1));

    auto* a = instantiate(*tmpl);
    auto* b = instantiate(*tmpl);
    auto* ra = a->transform().find("Body")->gameObject().getComponent<MeshRenderer>();
    auto* rb = b->transform().find("Body")->gameObject().getComponent<MeshRenderer>();
    ASSERT_EQ(ra->materials.size(), 2u);
    EXPECT_NE(ra->materials[0], r->materials[0]);
    EXPECT_NE(ra->materials[0], rb->materials[0]);
    EXPECT_EQ(ra->materials[0]->name, "Car_bodycolor");
    EXPECT_EQ(ra->materials[0]->shader, shaders::CarBody);

    ra->materials[0]->setColor("_Color", vec4(0, 0, 1, 1));
    ra->materials[0]->setTexture("_DecalTex", "decal_1");
    EXPECT_EQ(rb->materials[0]->getColor("_Color"), vec4(1, 0, 0, 1));
    EXPECT_EQ(r->materials[0]->getColor("_Color"), vec4(1, 0, 0, 1));
    EXPECT_EQ(rb->materials[0]->getTexture("_DecalTex"), "");

    auto* c = instantiate(*a);  // a copy of the dressed copy starts dressed, then goes its own way
    auto* rc = c->transform().find("Body")->gameObject().getComponent<MeshRenderer>();
    EXPECT_EQ(rc->materials[0]->getColor("_Color"), vec4(0, 0, 1, 1));
    rc->materials[0]->setColor("_Color", vec4(0, 1, 0, 1));
    EXPECT_EQ(ra->materials[0]->getColor("_Color"), vec4(0, 0, 1, 1));
}

}  // namespace
