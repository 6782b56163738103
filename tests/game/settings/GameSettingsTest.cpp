// The settings as the manager applies them and the panel saves them.
#include "engine/render/RenderSettings.h"
#include "game/data/SaveManager.h"
#include "game/settings/GameSettings.h"
#include "game/settings/GameSettingsManager.h"
#include "game/settings/SettingsAndAudio.h"
#include "game/settings/VolumeConverter.h"
#include "tests/game/settings/SettingsFixture.h"

using game::GameSettingsManager;
using game::SaveManager;

namespace {

class GameSettingsTest : public testsettings::SettingsTest {
  protected:
    GameSettingsManager* m = nullptr;
    engine::GameObject *playerBlob = nullptr, *aiBlob = nullptr;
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
    struct Case {
        int shadows, antiAlias, level;
        bool playerBlob, aiBlob;
    } cases[] = {
        {2, 0, 7, false, true}, {2, 1, 9, false, true}, {2, 2, 11, false, true},  {1, 0, 6, true, true},
        {1, 1, 8, true, true},  {1, 2, 10, true, true}, {0, 2, 10, false, false}, {5, 1, 8, false, false},
    };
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
    m->SetQualitySettings();
    EXPECT_EQ(engine::QualitySettings::getQualityLevel(), 8);
}

TEST_F(GameSettingsTest, SavingWithoutAQualityChangeLeavesTheLevelAlone) {
    m->SetQualitySettings();
    const int level = engine::QualitySettings::getQualityLevel();
    engine::QualitySettings::setQualityLevel(3);  // a level the settings would never choose
    auto* go = engine::GameObject::create("Panel");
    go->setActive(false);
    auto* panel = go->addComponent<game::GameSettings>();
    go->setActive(true);  // shown: reads the saved choices
    panel->SaveAndClose();
    EXPECT_EQ(engine::QualitySettings::getQualityLevel(), 3);
    EXPECT_FALSE(logged("Değişiklik yapıldı"));
    panel->ChangeAntiAlias();
    panel->SaveAndClose();
    EXPECT_EQ(engine::QualitySettings::getQualityLevel(), level + 2);
    EXPECT_TRUE(logged("Değişiklik yapıldı"));
    EXPECT_EQ(SaveManager::GetAntiAliasSetting(), 1);
}

TEST_F(GameSettingsTest, VolumeConverterMapsSliderPositionsToDecibels) {
    game::VolumeConverter v;
    struct Case {
        float linear, db;
    } cases[] = {{1, 0}, {0.5f, -6.0206f}, {0.1f, -20}, {0, -144}};
    for (const auto& c : cases) EXPECT_NEAR(v.LinearToDecibel(c.linear), c.db, 1e-3) << c.linear;
    EXPECT_NEAR(v.DecibelToLinear(-144), 6.31e-8, 1e-9);
    EXPECT_NEAR(v.DecibelToLinear(-6.0206f), 0.5f, 1e-4);
}

}  // namespace
