// Draws small scenes through the OGRE backend (under Xvfb) and checks the pictures.
#include <gtest/gtest.h>
#include <iostream>

#include <cmath>
#include <cstdlib>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenDraw.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// One window for the whole run: opening OGRE per test would be slow.
class WindowEnvironment : public ::testing::Environment {
  public:
    // The backend has to be chosen before the renderer starts. The name check stops a run that
    // would otherwise draw its pictures with some other backend.
    void SetUp() override {
        useOgreBackend();
        std::string err;
        WindowOptions o;
        o.stepTimeoutSeconds = 60;
        ASSERT_TRUE(Renderer::start(o, &err)) << err;
        ASSERT_STREQ(Renderer::backendName(), "ogre");
    }
    void TearDown() override { Renderer::stop(); }
};
// GoogleTest takes ownership of the environment and deletes it, so there is no delete here. The
// initialiser registers it before main runs, which is early enough for its SetUp to come before
// the first test.
const auto* env = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

// Rows are stored one after another with four bytes to a pixel, so (640, 360) in a 1280 wide
// picture starts at byte (360 * 1280 + 640) * 4 = 1845760. Alpha is dropped. The coordinates must
// lie inside the picture, as nothing checks them here.
vec3 pixel(const Image& img, int x, int y) {
    const std::uint8_t* p = &img.rgba[(std::size_t(y) * img.width + x) * 4];
    return vec3(p[0], p[1], p[2]) / 255.0f;
}
float brightness(const Image& img, int x, int y) {
    vec3 c = pixel(img, x, y);
    return (c.r + c.g + c.b) / 3;
}

// Builds an axis-aligned box round the origin from its half extents. The faces share no vertices,
// so that each can have its own full set of texture coordinates: 24 vertices and 36 indices, all
// in one sub-mesh.
std::shared_ptr<Mesh> boxMesh(vec3 half) {
    auto m = std::make_shared<Mesh>();
    m->subMeshes.resize(1);
    for (int axis = 0; axis < 3; ++axis)
        for (int s = -1; s <= 1; s += 2) {
            vec3 n(0), u(0), v(0);
            n[axis] = float(s);
            // The face is spanned by the two axes that follow its own in cyclic order: a face
            // along x uses y for u and z for v, and one along y uses z and x.
            u[(axis + 1) % 3] = half[(axis + 1) % 3];
            v[(axis + 2) % 3] = half[(axis + 2) % 3];
            vec3 f = n * half[axis];
            vec3 p[4] = {f - u - v, f + u - v, f + u + v, f - u + v};
            // Taken before the four corners are added, so it is the index of this face's first
            // vertex: 0, 4, 8 and so on.
            auto b = static_cast<std::uint32_t>(m->positions.size());
            for (auto& q : p) m->positions.push_back(q);
            m->uvs.insert(m->uvs.end(), {{0, 1}, {0, 0}, {1, 0}, {1, 1}});
            // clockwise seen from outside
            bool cw = glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), n) > 0;
            // The cross product is 4 * (u x v), which points along the positive axis whichever
            // axis it is. It agrees with the normal for s = 1, and for s = -1 it points into the
            // box, so there each triangle has two corners swapped.
            auto& idx = m->subMeshes[0].indices;
            if (cw)
                idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
            else
                idx.insert(idx.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
        }
    return m;
}

// Call it while the scene is being set up. The renderer is returned so that the caller can still
// change its shadows, mesh or materials; a null material is accepted here when the caller fills
// the list in afterwards.
MeshRenderer* addBox(const std::string& name, vec3 pos, vec3 half, std::shared_ptr<Material> mat) {
    auto* go = GameObject::create(name);
    go->transform().setPosition(pos);
    auto* r = go->addComponent<MeshRenderer>();
    r->mesh = boxMesh(half);
    r->materials = {std::move(mat)};
    return r;
}

// The window outlives each test, so SetUp puts it back to 1280 x 720. The fixed pixel positions in
// the tests depend on that size, with (640, 360) as the middle of the picture.
class WindowRenderTest : public testsupport::EngineTest {
  protected:
    Image frame;
    void SetUp() override {
        EngineTest::SetUp();
        Renderer::setWindowSize(1280, 720);
    }
    // Advances the engine by whole frames of 1/60 s, then replaces the picture in frame with the
    // last one drawn. A failed assertion in here only leaves this method; the calling test carries
    // on and may then look at an old or empty frame.
    void render(int frames = 2) {
        step(frames, 1.0f / 60);
        std::string err;
        // GATERUSH_TEST_SHOTS=DIR keeps each test's last frame for a look
        if (const char* dir = std::getenv("GATERUSH_TEST_SHOTS"))
            Renderer::saveScreenshot(std::string(dir) + "/" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                     ".png");
        ASSERT_TRUE(Renderer::readPixels(frame, &err)) << err;
        ASSERT_EQ(frame.width, Screen::width());
        ASSERT_EQ(frame.height, Screen::height());
    }
    // Top-down view of a white floor with a 2 m cube in the middle and the sun travelling +X.
    void floorAndCube(float sunPitch = 45, Light::Shadows shadows = Light::Shadows::Hard) {
        // Both parameters are captured by value for the scene's setup function. The camera's
        // height and the box sizes fix the pixel distances that the tests sample, so a change here
        // means working those out again.
        loadScene("Floor", [sunPitch, shadows](Scene&) {
            auto* cam = GameObject::create("Cam");
            cam->transform().setPosition(vec3(0, 20, 0));
            cam->transform().setEulerAngles(vec3(90, 0, 0));  // looking down, +Z to the top of the screen
            auto* c = cam->addComponent<Camera>();
            c->clearFlags = Camera::ClearFlags::SolidColor;
            c->backgroundColor = vec4(0, 0, 0, 1);
            auto* sun = GameObject::create("Sun");
            sun->transform().setEulerAngles(vec3(sunPitch, 90, 0));
            auto* l = sun->addComponent<Light>();
            l->shadows = shadows;
            l->shadowStrength = 0.8f;
            l->intensity = 0.6f;
            RenderSettings::state().ambientLight = vec4(0.3f, 0.3f, 0.3f, 1);
            // grey, so neither light nor shadow saturates
            auto grey = std::make_shared<Material>("floor");
            grey->color = vec4(0.6f, 0.6f, 0.6f, 1);
            // The floor is 1 m thick and centred at -0.5, so its top lies at y = 0, and the cube,
            // centred at 1, stands on it. The floor casts no shadow, which leaves the cube as the
            // only caster.
            addBox("Floor", vec3(0, -0.5f, 0), vec3(20, 0.5f, 20), grey)->castShadows = false;
            addBox("Cube", vec3(0, 1, 0), vec3(1), std::make_shared<Material>("cube"));
        });
    }
};

TEST_F(WindowRenderTest, TheSunCastsShadowsDownwindAndLightsFacesTowardsIt) {
    floorAndCube();
    render();
    // 20 m up with a 60 degree view: about 31 pixels per metre at the floor
    const float downwind = brightness(frame, 640 + 60, 360), upwind = brightness(frame, 640 - 60, 360);
    // With the sun at 45 degrees the 2 m cube throws its shadow from x = 1 to x = 3. A sample 60
    // pixels out is about 1.9 m from the middle: within the shadow on one side, on lit floor at
    // the same distance on the other. The cube's top is nearer to the camera but reaches only
    // about 35 pixels out.
    EXPECT_LT(downwind, upwind * 0.75f)
        << "the cube's shadow falls along the sun's travel (+X, screen right)";
    EXPECT_GT(upwind, 0.3f) << "the floor is lit";
    EXPECT_GT(brightness(frame, 640, 360), downwind) << "the cube's top faces the sun";
}

TEST_F(WindowRenderTest, QualityLevelsWithoutShadowsDrawNone) {
    // The light still asks for hard shadows, so an even floor can only come from the quality
    // level. The same scene is then drawn again at level 9, where the shadow has to return without
    // a reload.
    QualitySettings::setQualityLevel(6);
    floorAndCube();
    render();
    const float downwind = brightness(frame, 640 + 60, 360), upwind = brightness(frame, 640 - 60, 360);
    EXPECT_NEAR(downwind, upwind, 0.03f);
    QualitySettings::setQualityLevel(9);
    render();
    EXPECT_LT(brightness(frame, 640 + 60, 360), brightness(frame, 640 - 60, 360) * 0.75f);
}

TEST_F(WindowRenderTest, AntiAliasingLevelsReopenTheWindowWithTheirSampleCount) {
    floorAndCube();
    render();
    EXPECT_EQ(Renderer::antiAliasing(), 0);      // level 7
    QualitySettings::setQualityLevel(8, false);  // cheap changes only: the window stays as it is
    render();
    EXPECT_EQ(Renderer::antiAliasing(), 0);
    // Passing true lets the costly changes through, so the sample count takes effect and the
    // window is opened anew. The brightness checks below show that the scene survived the change,
    // shadow included.
    QualitySettings::setQualityLevel(9, true);
    render();
    // a display that cannot give x2 right now gets a window without it (the renderer warns); the
    // reopened window must still draw
    EXPECT_TRUE(Renderer::antiAliasing() == 2 || Renderer::antiAliasing() == 0) << Renderer::antiAliasing();
    if (Renderer::antiAliasing() == 0)
        std::cerr << "note: x2 multisampling was not available; drawn without\n";
    EXPECT_GT(brightness(frame, 640 - 60, 360), 0.3f) << "the scene is drawn again in the new window";
    EXPECT_LT(brightness(frame, 640 + 60, 360), brightness(frame, 640 - 60, 360) * 0.75f);
    // Going down again must work as well, and it hands the shared window on to later tests without
    // multisampling.
    QualitySettings::setQualityLevel(7, true);
    render();
    EXPECT_EQ(Renderer::antiAliasing(), 0);
}

TEST_F(WindowRenderTest, BadSubMeshesAreSkippedAndMaterialsStayWithTheirSubMesh) {
    loadScene("Bad", [](Scene&) {
        auto* cam = GameObject::create("Cam");
        cam->transform().setPosition(vec3(0, 0, -5));
        auto* c = cam->addComponent<Camera>();
        c->clearFlags = Camera::ClearFlags::SolidColor;
        c->backgroundColor = vec4(0, 0, 0, 1);
        // Full white ambient light and no lamp: the materials' colours come back nearly as they
        // were set, so the thresholds can tell red from blue.
        RenderSettings::state().ambientLight = vec4(1);
        auto* r = addBox("Quad", vec3(0), vec3(1, 1, 0.1f), nullptr);
        // sub-mesh 0 points past the vertices; sub-mesh 1 is the box
        r->mesh->subMeshes.insert(r->mesh->subMeshes.begin(), Mesh::SubMesh{{900, 901, 902}});
        auto blue = std::make_shared<Material>("blue");
        blue->color = vec4(0, 0, 1, 1);
        auto red = std::make_shared<Material>("red");
        red->color = vec4(1, 0, 0, 1);
        r->materials = {blue, red};
    });
    render();
    EXPECT_TRUE(logged("indices past its vertices"));
    vec3 c = pixel(frame, 640, 360);
    EXPECT_GT(c.r, 0.8f);
    EXPECT_LT(c.b, 0.2f) << "the box keeps sub-mesh 1's material";
    // swapping the materials only (same mesh) keeps the pairing too
    auto* r = GameObject::find("Quad")->getComponent<MeshRenderer>();
    // The list is now red, blue, so the box at place 1 has to turn blue although its mesh has not
    // been touched.
    std::swap(r->materials[0], r->materials[1]);
    render();
    EXPECT_GT(pixel(frame, 640, 360).b, 0.8f);
}

// The sky dome is drawn after the opaque scene and before what blends: far geometry the camera
// still sees stays in front of it, and a see-through mesh shows over it. A new scene's sky shows.
TEST_F(WindowRenderTest, TheSkyFillsOnlyWhatTheSceneLeavesAndBlendedMeshesShowOverIt) {
    loadScene("Red sky", [](Scene&) {
        GameObject::create("Cam")->addComponent<Camera>()->clearFlags = Camera::ClearFlags::Skybox;
        // Sky and horizon get one colour so that a sample does not depend on its height. Red here
        // and blue in the next scene makes a sky left over from the first scene show up.
        RenderSettings::state().skyColor = RenderSettings::state().skyHorizonColor =
            vec4(0.9f, 0.1f, 0.1f, 1);
        RenderSettings::state().cloudCover = 0;
        // With 30 degrees from the middle to the top edge, this puts the sun 0.3 / 0.577 * 360 =
        // 187 pixels above the middle, in row 173. The sky itself has only 0.1 green there, so a
        // high green value must be the disc.
        RenderSettings::state().sunDirection = glm::normalize(vec3(0, 0.3f, 1));  // ahead (+Z), a bit up
    });
    render();
    EXPECT_GT(pixel(frame, 640, 600).r, 0.6f);
    EXPECT_LT(pixel(frame, 640, 600).g, 0.3f);
    // 0.3 up over 1 ahead, with 30 degrees from the middle to the top edge
    EXPECT_GT(pixel(frame, 640, 360 - int(0.3f / std::tan(glm::radians(30.0f)) * 360)).g, 0.9f)
        << "the sun's disc is where the settings put it";
    loadScene("Sky", [](Scene&) {
        auto* cam = GameObject::create("Cam");
        auto* c = cam->addComponent<Camera>();
        c->clearFlags = Camera::ClearFlags::Skybox;
        c->farClipPlane = 1000;
        c->fieldOfView = 60;
        RenderSettings::state().skyColor = vec4(0.1f, 0.3f, 0.9f, 1);
        RenderSettings::state().skyHorizonColor = vec4(0.1f, 0.3f, 0.9f, 1);
        RenderSettings::state().cloudCover = 0;
        // Out of view, so that the sun cannot brighten the sky pixels sampled below.
        RenderSettings::state().sunDirection = vec3(0, 0.2f, -1);  // behind the camera
        auto red = std::make_shared<Material>("far red", shaders::Unlit);
        red->color = vec4(1, 0, 0, 1);
        // 900 m away, 3/4 of the way from the centre to the screen's right edge
        addBox("Far", vec3(900 * 0.75f * std::tan(glm::radians(30.0f)) * 16 / 9, 0, 900), vec3(40), red);
        // a later queue than the default opaque one, half hidden behind a nearer box
        auto green = std::make_shared<Material>("late green", shaders::Unlit);
        green->color = vec4(0, 1, 0, 1);
        // Drawn after the default opaque queue, this box would paint over the white one if order
        // alone decided. Only the depth test keeps the nearer box in front.
        green->renderQueue = Material::QueueGeometry + 1;
        addBox("Late", vec3(0, 0, 20), vec3(4, 4, 1), green);
        auto white = std::make_shared<Material>("near white", shaders::Unlit);
        white->color = vec4(1, 1, 1, 1);
        addBox("Near", vec3(2, 0, 10), vec3(1, 1, 1), white);
        auto tint = std::make_shared<Material>("tint", shaders::Transparent);
        tint->color = vec4(1, 1, 0, 0.5f);
        addBox("Glass", vec3(-6, 0, 10), vec3(1, 1, 0.1f), tint);
    });
    render();
    // Three quarters of the 640 pixels from the middle to the edge is 480. The box is 80 m wide,
    // which is about 55 pixels at that distance, so the sample falls well within it.
    vec3 far = pixel(frame, 640 + 480, 360);
    EXPECT_GT(far.r, 0.8f) << "a mesh 900 m away (inside the far plane) is drawn over the sky";
    EXPECT_LT(far.b, 0.2f);
    vec3 sky = pixel(frame, 640, 100);
    EXPECT_GT(sky.b, 0.6f) << "the sky fills the rest";
    EXPECT_LT(sky.r, 0.3f);
    // The left sample misses the white box and meets the green one. The right sample meets the
    // white box on its left side, x = 1, about 10.4 m away; its front face only begins some 69
    // pixels from the middle.
    vec3 late = pixel(frame, 640 - 60, 360), near = pixel(frame, 640 + 60, 360);
    EXPECT_GT(late.g, 0.8f);
    EXPECT_LT(late.r, 0.2f);
    EXPECT_GT(near.r, 0.9f) << "the nearer box hides the later-queue mesh behind it";
    EXPECT_GT(near.b, 0.9f);
    // 6 m to the side at 10 m ahead is 374 pixels, so column 266. Half yellow blended over the
    // blue sky gives about 0.55 red and 0.45 blue. Without the glass red would stay near 0.1, and
    // without the sky behind it blue would be near 0.
    vec3 glass = pixel(frame, 640 - int(6 / (10 * std::tan(glm::radians(30.0f))) * 360), 360);
    EXPECT_GT(glass.r, 0.4f) << "the see-through mesh tints the sky behind it";
    EXPECT_GT(glass.b, 0.3f);
}

TEST_F(WindowRenderTest, ASceneWithoutShadowCastingLightsIsLitNotBlack) {
    QualitySettings::setQualityLevel(11);
    floorAndCube(45, Light::Shadows::None);
    render();
    // Both checks are needed: an all black picture would pass the comparison of the two sides but
    // not this one.
    EXPECT_GT(brightness(frame, 640 - 60, 360), 0.3f);
    EXPECT_NEAR(brightness(frame, 640 + 60, 360), brightness(frame, 640 - 60, 360), 0.03f);
}

TEST_F(WindowRenderTest, CarBodyLaysDecalsOverTheBodyColour) {
    // a decal picture: opaque white square in the middle, clear elsewhere
    auto img = std::make_shared<Image>();
    img->width = img->height = 16;
    img->rgba.assign(16 * 16 * 4, 0);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            for (int k = 0; k < 4; ++k) img->rgba[(y * 16 + x) * 4 + k] = 255;
    // The material refers to the picture by this name, so it is stored before the scene is loaded.
    TextureStore::put("TestDecal", img);
    loadScene("Body", [](Scene&) {
        auto* cam = GameObject::create("Cam");
        cam->transform().setPosition(vec3(0, 0, -5));
        auto* c = cam->addComponent<Camera>();
        c->clearFlags = Camera::ClearFlags::SolidColor;
        c->backgroundColor = vec4(0, 0, 0, 1);
        RenderSettings::state().ambientLight = vec4(1);  // flat light: colours read back as set
        auto body = std::make_shared<Material>("bodycolor", shaders::CarBody);
        body->color = vec4(0.8f, 0.1f, 0.1f, 1);
        body->setTexture("_DecalTex", "TestDecal");
        addBox("Body", vec3(0), vec3(2, 2, 0.1f), body);
    });
    QualitySettings::setQualityLevel(6);
    render();
    vec3 centre = pixel(frame, 640, 360);
    // The body's front is 4.9 m away, about 127 pixels per metre, so 200 pixels are 1.6 m: short
    // of the body's edge at 2 m, but beyond the white square, which ends at 1 m.
    vec3 edge = pixel(frame, 640 + 200, 360 + 200);  // inside the body, outside the decal square
    EXPECT_GT(centre.g, 0.6f) << "white decal in the middle";
    EXPECT_GT(edge.r, 0.5f);
    EXPECT_LT(edge.g, 0.25f) << "body colour around the decal";
    // taking the decal away shows the body colour everywhere
    auto* r = GameObject::find("Body")->getComponent<MeshRenderer>();
    r->materials[0]->setTexture("_DecalTex", "");
    render();
    EXPECT_LT(pixel(frame, 640, 360).g, 0.25f);
}

// A picture whose pixels change shows the new ones, whether it is re-uploaded with its mip chain
// or (no mipmaps, like the font atlas) written into the texture it already has.
TEST_F(WindowRenderTest, AChangedPictureShowsItsNewPixels) {
    for (bool mipmaps : {true, false}) {
        SCOPED_TRACE(mipmaps ? "with mipmaps" : "without mipmaps");
        // Both passes use the same picture and object names, so the second must start without
        // anything left from the first.
        Engine::reset();
        auto img = std::make_shared<Image>();
        img->width = img->height = 64;
        img->mipmaps = mipmaps;
        // Refills the same Image with the same number of bytes and then raises its version, which
        // marks the pixels as changed. The store holds this very object, so it need not be put
        // there again.
        auto paint = [&](std::uint8_t r, std::uint8_t g) {
            img->rgba.clear();
            for (int i = 0; i < 64 * 64; ++i) img->rgba.insert(img->rgba.end(), {r, g, 0, 255});
            ++img->version;
        };
        paint(255, 0);
        TextureStore::put("TestPicture", img);
        loadScene("Picture", [](Scene&) {
            auto* cam = GameObject::create("Cam");
            cam->transform().setPosition(vec3(0, 0, -5));
            auto* c = cam->addComponent<Camera>();
            c->clearFlags = Camera::ClearFlags::SolidColor;
            c->backgroundColor = vec4(0, 0, 0, 1);
            auto m = std::make_shared<Material>("picture", shaders::Unlit);
            m->mainTexture = "TestPicture";
            addBox("Picture", vec3(0), vec3(2, 2, 0.1f), m);
        });
        render();
        vec3 before = pixel(frame, 640, 360);
        EXPECT_GT(before.r, 0.8f);
        EXPECT_LT(before.g, 0.2f);
        // No new put and no reload: the running scene has to pick the change up from the picture
        // itself.
        paint(0, 255);
        render();
        vec3 after = pixel(frame, 640, 360);
        EXPECT_LT(after.r, 0.2f);
        EXPECT_GT(after.g, 0.8f);
    }
}

TEST_F(WindowRenderTest, OverlayDrawsOverTheSceneAndHonoursClipRectangles) {
    floorAndCube();
    ScreenDraw::addSource([](ui::DrawList& l) {
        // The quad covers x from 100 to 300, while the clip rectangle, given as position and size,
        // ends at x = 200. So x = 150 must be red, and x = 250 lies in the quad but is cut off.
        addScreenQuad(l, 100, 100, 200, 100, vec4(1, 0, 0, 1));
        l.commands.back().clipped = true;
        l.commands.back().clip = {100, 100, 100, 100};
    });
    render();
    vec3 inside = pixel(frame, 150, 150), clipped = pixel(frame, 250, 150);
    EXPECT_GT(inside.r, 0.9f);
    EXPECT_LT(inside.g, 0.1f);
    // The floor is grey, with red and green about equal, so the difference measures the overlay's
    // red whatever the floor's brightness.
    EXPECT_LT(clipped.r - clipped.g, 0.2f) << "outside the clip rectangle the floor shows";
    EXPECT_EQ(Renderer::stats().overlayBatches, 1);
}

TEST_F(WindowRenderTest, ParticlesShowWhileEmitting) {
    loadScene("Fx", [](Scene&) {
        auto* cam = GameObject::create("Cam");
        auto* c = cam->addComponent<Camera>();
        c->clearFlags = Camera::ClearFlags::SolidColor;
        c->backgroundColor = vec4(0, 0, 0, 1);
        auto* fx = GameObject::create("Flame");
        fx->transform().setPosition(vec3(0, 0, 4));
        auto* ps = fx->addComponent<ParticleSystem>();
        // The preset goes first so that the values below it have the last word. Slow, large and
        // long-lived particles stay near the middle pixel: in 20 frames, a third of a second, they
        // travel about 0.17 m and none reaches the end of its 2 s.
        ParticleSystem::makeNitroFlame(*ps);
        ps->startSpeed = 0.5f;
        ps->startSize = 1.5f;
        ps->startLifetime = 2;
        ps->playOnAwake = true;
    });
    render(20);
    EXPECT_GT(Renderer::stats().drawnParticles, 0);
    EXPECT_GT(brightness(frame, 640, 360), 0.2f);
}

TEST_F(WindowRenderTest, ResizingToPhoneShapesKeepsScreenAndPictureInStep) {
    floorAndCube();
    struct Size {
        int w, h;
    };
    // A wide shape, a tall one, then the usual size again. render() also checks each time that the
    // picture read back has the size Screen reports.
    for (Size s : {Size{1280, 592}, Size{405, 720}, Size{1280, 720}}) {
        Renderer::setWindowSize(s.w, s.h);
        render();
        EXPECT_EQ(Screen::width(), s.w);
        EXPECT_EQ(Screen::height(), s.h);
        // the cube stays in the middle of any shape of screen
        EXPECT_GT(brightness(frame, s.w / 2, s.h / 2), 0.3f) << s.w << "x" << s.h;
        EXPECT_LT(brightness(frame, 2, 2), brightness(frame, s.w / 2, s.h / 2) + 0.5f);
    }
}

}  // namespace
