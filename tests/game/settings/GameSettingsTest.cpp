// The settings as the manager applies them and the panel saves them.
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/core/EventManager.h"
#include "game/data/SaveManager.h"
#include "game/settings/GameSettings.h"
#include "game/settings/GameSettingsManager.h"
#include "game/settings/HeadLights.h"
#include "game/settings/SettingsAndAudio.h"
#include "game/settings/VolumeConverter.h"
#include "tests/game/settings/SettingsFixture.h"

using game::GameSettingsManager;
using game::SaveManager;

namespace {

// Loads a level, installs the settings and keeps the resulting manager, so that a test can save a
// choice through SaveManager, call the manager or raise a race event, and then read the effect
// back from the quality level, the scene's objects or their materials. The base fixture opens a
// fresh preference store per test, so a test starts from the default settings.
class GameSettingsTest : public testsettings::SettingsTest {
  protected:
    // The headlight test goes on using this pointer after loading other scenes, so the manager has
    // to outlive the scene it was installed in.
    GameSettingsManager* m = nullptr;
    engine::GameObject *playerBlob = nullptr, *aiBlob = nullptr;
    // The instance is read only after installSettingsAndAudio() has run. Both blobs carry the same
    // name, so the tests tell them apart by pointer and not by lookup.
    void SetUp() override {
        SettingsTest::SetUp();
        loadScene("Level1", [](engine::Scene&) {});
        game::installSettingsAndAudio();
        m = GameSettingsManager::instance;
        playerBlob = engine::GameObject::create("Blob Shadow");
        aiBlob = engine::GameObject::create("Blob Shadow");
        m->playerBlobShadow = playerBlob;
        m->aiBlobShadows = {aiBlob};
    }
};

TEST_F(GameSettingsTest, ShadowsAndAntiAliasingPickTheQualityLevelAndTheBlobShadows) {
    // The expected levels follow 6 + 2 * antiAlias, plus 1 when shadows is 2: (2, 1) gives 6 + 2 +
    // 1 = 9 and (1, 2) gives 6 + 4 = 10. Shadows at 2 hide only the player's blob, 1 shows both,
    // and 0 or 5 hides both while the level is the same as for 1.
    struct Case {
        int shadows, antiAlias, level;
        bool playerBlob, aiBlob;
    } cases[] = {
        {2, 0, 7, false, true}, {2, 1, 9, false, true}, {2, 2, 11, false, true},  {1, 0, 6, true, true},
        {1, 1, 8, true, true},  {1, 2, 10, true, true}, {0, 2, 10, false, false}, {5, 1, 8, false, false},
    };
    // The blobs are not put back between rows, so the table also covers switching one on again:
    // the player's is hidden by the first three rows and shown by the fourth.
    for (const auto& c : cases) {
        SaveManager::SaveShadowSetting(c.shadows);
        SaveManager::SaveAntiAliasSetting(c.antiAlias);
        m->SetQualitySettings();
        EXPECT_EQ(engine::QualitySettings::getQualityLevel(), c.level) << c.shadows << "/" << c.antiAlias;
        EXPECT_EQ(playerBlob->activeSelf(), c.playerBlob) << c.shadows << "/" << c.antiAlias;
        EXPECT_EQ(aiBlob->activeSelf(), c.aiBlob) << c.shadows << "/" << c.antiAlias;
    }
    // anti-aliasing outside 0..2 leaves the level as it is
    SaveManager::SaveAntiAliasSetting(3);
    // The last row left level 8, from shadows 5 and anti-aliasing 1, so 8 is what an untouched
    // level reads here.
    m->SetQualitySettings();
    EXPECT_EQ(engine::QualitySettings::getQualityLevel(), 8);
}

// The panel reapplies the quality only when a choice has changed. Level 3 is a marker: applying
// the settings would overwrite it, so finding it after SaveAndClose() shows that nothing was
// applied.
TEST_F(GameSettingsTest, SavingWithoutAQualityChangeLeavesTheLevelAlone) {
    m->SetQualitySettings();
    const int level = engine::QualitySettings::getQualityLevel();
    engine::QualitySettings::setQualityLevel(3);  // a level the settings would never choose
    auto* go = engine::GameObject::create("Panel");
    // Inactive while the component is added, so the panel first becomes active at the
    // setActive(true) below.
    go->setActive(false);
    auto* panel = go->addComponent<game::GameSettings>();
    go->setActive(true);  // shown: reads the saved choices
    panel->SaveAndClose();
    EXPECT_EQ(engine::QualitySettings::getQualityLevel(), 3);
    EXPECT_FALSE(logged("Değişiklik yapıldı"));
    // One press moves anti-aliasing from 0 to 1, which is two levels up: 7 to 9 with shadows at 2,
    // or 6 to 8 with shadows at 1.
    panel->ChangeAntiAlias();
    panel->SaveAndClose();
    EXPECT_EQ(engine::QualitySettings::getQualityLevel(), level + 2);
    EXPECT_TRUE(logged("Değişiklik yapıldı"));
    EXPECT_EQ(SaveManager::GetAntiAliasSetting(), 1);
}

TEST_F(GameSettingsTest, VolumeConverterMapsSliderPositionsToDecibels) {
    game::VolumeConverter v;
    // The scale is 20 * log10(linear), so 0.5 gives -6.02 and 0.1 gives -20. Zero has no finite
    // logarithm and maps to a floor of -144 dB instead.
    struct Case {
        float linear, db;
    } cases[] = {{1, 0}, {0.5f, -6.0206f}, {0.1f, -20}, {0, -144}};
    for (const auto& c : cases) EXPECT_NEAR(v.LinearToDecibel(c.linear), c.db, 1e-3) << c.linear;
    // The floor does not convert back to exact silence: 10^(-144 / 20) is 6.31e-8, not 0.
    EXPECT_NEAR(v.DecibelToLinear(-144), 6.31e-8, 1e-9);
    EXPECT_NEAR(v.DecibelToLinear(-6.0206f), 0.5f, 1e-4);
}

// A car as a template may build it: a "HeadLights" group with two lenses, and a body whose
// headlight glass is one of its materials.
engine::GameObject* carWithLenses(const std::string& name) {
    auto* car = engine::GameObject::create(name);
    auto* group = engine::GameObject::create("HeadLights", &car->transform());
    engine::GameObject::create("Lens L", &group->transform());
    engine::GameObject::create("Lens R", &group->transform());
    auto* chassis = engine::GameObject::create("Chassis", &car->transform());
    auto* body = engine::GameObject::create("Body", &chassis->transform());
    // The glass goes in as the second material, the slot lensColour() reads. Its 0.9 grey is the
    // colour expected where the lights code leaves the car alone. Each car gets a material of its
    // own, so the player's and the AI's colours can be checked separately.
    auto glass = std::make_shared<engine::Material>(name + "_headlight");
    glass->color = {0.9f, 0.9f, 0.9f, 1};
    body->addComponent<engine::MeshRenderer>()->materials = {std::make_shared<engine::Material>("paint"),
                                                             glass};
    return car;
}
// Needs a car built by carWithLenses(): it relies on that path and on the glass being at index 1.
engine::vec4 lensColour(engine::GameObject* car) {
    return car->transform()
        .find("Chassis/Body")
        ->gameObject()
        .getComponent<engine::MeshRenderer>()
        ->materials[1]
        ->color;
}

TEST_F(GameSettingsTest, HeadlightsFollowTheSettingInTheNightLevelsAndHideElsewhere) {
    EXPECT_EQ(game::HeadLights::levelNameOf("RacePark_1"), "Level01");
    EXPECT_EQ(game::HeadLights::levelNameOf("RacePark_2"), "Level02");
    EXPECT_EQ(game::HeadLights::levelNameOf("LakeShore_2"), "Level05");
    EXPECT_EQ(game::HeadLights::levelNameOf("MainMenu"), "");
    // lensesOn is the lens objects' own active flag, not whether they can be seen: in RacePark_1
    // it stays true beneath a hidden group, and the car still counts as unlit.
    struct Case {
        const char* scene;
        bool setting, groupShown, lensesOn;
    } cases[] = {
        {"RacePark_2", true, true, true},
        {"RacePark_2", false, true, false},
        {"LakeShore_2", true, true, true},
        {"RacePark_1", true, false, true},  // not a night level: the whole group hidden, whatever the setting
        {"MainMenu", false, true, true},    // the menu shows the group and leaves the lights as they are
    };
    for (const auto& c : cases) {
        SaveManager::SaveHeadlightSetting(c.setting);
        engine::GameObject *player = nullptr, *ai = nullptr;
        loadScene(c.scene, [&](engine::Scene&) {
            player = carWithLenses("Player");
            ai = carWithLenses("AI");
        });
        game::CarOrderMap aiCars;
        aiCars[ai] = 0;
        // This event hands the cars to the manager, so it has to be raised before playerHeadLights
        // is looked at.
        game::EventManager::AICarsCreated(player, aiCars);
        for (auto* car : {player, ai}) {
            auto* group = car->transform().find("HeadLights");
            ASSERT_TRUE(group);
            EXPECT_EQ(group->gameObject().activeSelf(), c.groupShown) << c.scene << " " << car->name;
            EXPECT_EQ(car->transform().find("HeadLights/Lens L")->gameObject().activeSelf(), c.lensesOn)
                << c.scene << " " << car->name;
        }
        ASSERT_TRUE(m->playerHeadLights);
        // The glass has three outcomes: its original grey in the menu, lensOn when the group is
        // shown with its lenses on, and lensOff otherwise. RacePark_1 therefore expects lensOff
        // although its lenses are flagged on.
        const engine::vec4 lens = std::string(c.scene) == "MainMenu" ? engine::vec4(0.9f, 0.9f, 0.9f, 1)
                                  : c.groupShown && c.lensesOn       ? m->playerHeadLights->lensOn
                                                                     : m->playerHeadLights->lensOff;
        EXPECT_EQ(lensColour(player), lens) << c.scene;
        EXPECT_EQ(lensColour(ai), lens) << c.scene;
        // the player's lights also light the road; the AI cars keep their lenses only
        EXPECT_EQ(player->getComponentsInChildren<engine::Light>(true).size(), 2u) << c.scene;
        EXPECT_TRUE(ai->getComponentsInChildren<engine::Light>(true).empty()) << c.scene;
        EXPECT_EQ(m->playerHeadLights->lit(), c.groupShown && c.lensesOn) << c.scene;
    }
    // saved from the panel mid-race: applied at once
    SaveManager::SaveHeadlightSetting(false);
    engine::GameObject* player = nullptr;
    loadScene("RacePark_2", [&](engine::Scene&) { player = carWithLenses("Player"); });
    game::EventManager::AICarsCreated(player, {});
    EXPECT_FALSE(m->playerHeadLights->lit());
    EXPECT_EQ(lensColour(player), m->playerHeadLights->lensOff);
    // No scene load or event follows, and the saved setting is false, so the argument alone has to
    // switch the lights and recolour the glass.
    m->SetHeadLights(true);
    EXPECT_TRUE(m->playerHeadLights->lit());
    EXPECT_EQ(lensColour(player), m->playerHeadLights->lensOn);
}

TEST_F(GameSettingsTest, TheRaceCameraSeesFartherOnlyInTheListedScenes) {
    for (const char* scene : {"Airport_1", "RacePark_1"}) {
        engine::Camera* cam = nullptr;
        loadScene(scene, [&](engine::Scene&) {
            auto* go = engine::GameObject::create("RaceMainCamera");
            go->tag = "MainCamera";
            cam = go->addComponent<engine::Camera>();
            // A starting distance other than 2500, so a changed camera and an untouched one can be
            // told apart: Airport_1 raises it, RacePark_1 keeps it.
            cam->farClipPlane = 1200;
        });
        step(1);
        EXPECT_EQ(cam->farClipPlane, std::string(scene) == "Airport_1" ? 2500.0f : 1200.0f) << scene;
    }
}

}  // namespace
