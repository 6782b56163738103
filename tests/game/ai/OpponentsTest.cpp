/*
 * Follows the opponents from level table to race: choosing the AI level, creating and tuning the
 * cars, announcing them, and rescaling them at checkpoints. The scene fixture builds a race with
 * known tables and car templates, fires CarLoaded to set the creator to work, and collects the
 * announced cars in created, which the tests index by slot. RaceStarted has to follow the build,
 * because the cars stay without control until then. The rule tests call single methods without a
 * race scene.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/ai/AICarCreator.h"
#include "game/ai/AICarLevelHolder.h"
#include "game/ai/AICarStarter.h"
#include "game/ai/AISpeedLimiter.h"
#include "game/core/DebugModeControl.h"
#include "game/core/SpeedEquationSolver.h"
#include "game/core/TDebug.h"
#include "game/race/GameTypeInGameController.h"
#include "tests/game/race/RaceTestScene.h"

using game::AICarCreator;
using game::Difficulty;
using game::EventManager;
using game::GameTypes;
using game::tuneTypeEnum;

namespace {

// Level k of a table: Engine 100+k (km/h shown), Transmision 300+k, Brake 2000+k, Control 1+k/100.
std::vector<game::AICarLevelPerformances> levels(float bias = 0) {
    std::vector<game::AICarLevelPerformances> out;
    for (int k = 1; k <= 20; ++k) {
        // The bias shifts the values but not the level number, so a value tells which list it came
        // from: level 8 holds Engine 108 without bias and 1108 with a bias of 1000.
        float f = static_cast<float>(k) + bias;
        out.push_back({k,
                       {{tuneTypeEnum::Engine, 100 + f},
                        {tuneTypeEnum::Transmision, 300 + f},
                        {tuneTypeEnum::Brake, 2000 + f},
                        {tuneTypeEnum::Control, 1 + f / 100}}});
    }
    return out;
}

// Builds the car the creator copies. The copies are found again by their tag, and the later count
// of four holds only because the templates are not found with them.
engine::GameObject* carTemplate(const std::string& name) {
    auto* t = engine::GameObject::createTemplate(name);
    t->tag = "AICar";
    auto* vc = t->addComponent<engine::VehicleController>();
    for (int i = 0; i < 4; ++i) {
        // Each wheel is a child object and also an entry of wheelColliders. All four entries have
        // to be filled, since the grip checks dereference each of them.
        auto* w = engine::GameObject::create("Wheel" + std::to_string(i), &t->transform());
        vc->wheelColliders[static_cast<std::size_t>(i)] = w->addComponent<engine::WheelCollider>();
    }
    t->addComponent<game::AICarStarter>();
    t->addComponent<game::AISpeedLimiter>();
    return t;
}

// created follows the order of the announced map, which the grid test checks against the slot
// positions. announcements keeps counting from build to build, so a test that builds more than
// once must reset it or leave it unread.
class OpponentScene : public racetest::RaceSceneTest {
  protected:
    AICarCreator* creator = nullptr;
    engine::VehicleController* player = nullptr;
    std::vector<engine::GameObject*> created;
    int announcements = 0;

    void TearDown() override {
        // The handler captures this, so it has to go before the fixture does. A later announcement
        // would otherwise call into a destroyed object.
        EventManager::OnAICarsCreated.remove(this);
        RaceSceneTest::TearDown();
    }
    // A race of `type` with four opponents on the grid; the player's car is loaded `pilotLevel`.
    void build(GameTypes type, Difficulty d, int pilotLevel, int cap = 20, float playerGrip = 1.0f) {
        // pilotLevel is captured by value because the reader can be called after build() has
        // returned, for instance when a test asks for the AI level.
        game::DebugModeControl::SetProfilePilotLevelReader([pilotLevel] { return pilotLevel; });
        buildRace(d, racetest::defaultTables(), 3, 10, type);
        // the garage of an earlier build in this test may still be the one found: say it here
        auto& entry = race.controller->gameType;
        entry.gameType = type;
        entry.difficulty = d;
        entry.aiLevelCap = cap;
        auto* rm = engine::GameObject::findWithTag("RaceManager");
        // The tables are in place before CarLoaded is fired, since the cars are tuned from them
        // during that call.
        auto* holder = rm->addComponent<game::AICarLevelHolder>();
        holder->aiCarPerformances_NORMAL = levels();
        holder->aiCarPerformances_HARD = levels(1000);
        for (int i = 0; i < 4; ++i) {
            // The creator is handed no pointer to these places, yet slot i has to end up on place
            // i: slot 2 at x 6 and z -20.
            auto* pos = engine::GameObject::create("AI Car Position " + std::to_string(i));
            pos->transform().setPosition({3.0f * static_cast<float>(i), 0, -10.0f * static_cast<float>(i)});
        }
        creator = engine::GameObject::create("AICarCreator")->addComponent<AICarCreator>();
        for (const char* n : {"A", "B", "C", "D"}) creator->AICars.push_back(carTemplate(n));
        auto* p = engine::GameObject::create("Player");
        p->tag = "PlayerCar";
        player = p->addComponent<engine::VehicleController>();
        // The opponents take over this delay from the player's car, and the grid test looks for
        // 0.07 on each of them.
        player->gearShiftDelay = 0.07f;
        auto* w = engine::GameObject::create("Wheel", &p->transform());
        // One wheel is enough to give the player a grip, which serves as the lower limit for the
        // opponents' wheels.
        w->addComponent<engine::WheelCollider>()->frictionMultiplier = playerGrip;
        // Added before CarLoaded, because the announcement comes while that call is still running
        // and a later handler would miss it.
        EventManager::OnAICarsCreated.add(
            this, std::function<void(engine::GameObject*, const game::CarOrderMap&)>(
                      [this](engine::GameObject* pc, const game::CarOrderMap& cars) {
                          ++announcements;
                          EXPECT_FALSE(cars.contains(pc)) << "the player's car is not an opponent";
                          // Without this, a second build in the same test would leave the cars of
                          // the first one at the front, and slot 0 would mean an old car.
                          created.clear();
                          for (auto& [car, order] : cars) {
                              EXPECT_EQ(order, 0);
                              created.push_back(car);
                          }
                      }));
        EventManager::CarLoaded(p);
    }
    // Has no range check: it may be used only after an announcement has filled created with more
    // than slot cars.
    engine::VehicleController* vc(int slot) {
        return created[static_cast<std::size_t>(slot)]->getComponent<engine::VehicleController>();
    }
};

// Between pilot levels 1 and 10 a slot's multiplier moves in a straight line from one table to the
// other. Slot 3 falls from 1.2 to 1.1, so level 5, with 5 of the 9 steps still to go, gives 1.1 +
// 0.1 * 5 / 9, about 1.156. Above 10 the value stays put.
TEST(AICarCreatorRules, SlotMultipliersByPilotLevel) {
    struct Case {
        int level, slot;
        float expected;
    } cases[] = {
        {1, 0, 0.7f},
        {1, 1, 0.9f},
        {1, 2, 1.0f},
        {1, 3, 1.2f},  // level 1 table
        {10, 0, 0.7f},
        {10, 1, 0.8f},
        {10, 2, 0.9f},
        {10, 3, 1.1f},  // level 10 table
        {15, 3, 1.1f},
        {20, 1, 0.8f},                // no interpolation above 10
        {5, 3, 1.1f + 0.1f * 5 / 9},  // in between
    };
    for (auto& c : cases)
        EXPECT_NEAR(AICarCreator::SlotMultiplier(c.slot, c.level, 1, 10), c.expected, 1e-5f)
            << "level " << c.level << " slot " << c.slot;
}

TEST_F(OpponentScene, AILevelFromPilotLevelCapAndDifficulty) {
    // The Challenging rows fit a raise of 4 levels, a floor of 10 and then the cap. Pilot 3 gives
    // 7 and is lifted to 10; pilot 18 gives 22 and is cut to 20, and the 2 lost levels return as a
    // surplus of 0.02. Pilot 12 with cap 8 shows that the cap beats the floor.
    struct Case {
        int pilot, cap;
        Difficulty d;
        int aiLevel;
        float surplus;
    } cases[] = {
        {1, 20, Difficulty::Normal, 1, 0},
        {12, 8, Difficulty::Normal, 8, 0},
        {12, 8, Difficulty::Challenging, 8, 0},
        {3, 20, Difficulty::Challenging, 10, 0},
        {18, 20, Difficulty::Challenging, 20, 0.02f},
        {17, 20, Difficulty::Challenging, 20, 0.01f},
        {20, 20, Difficulty::Challenging, 20, 0.04f},
        {20, 20, Difficulty::Hard, 20, 0},
        {7, 20, Difficulty::Hard, 7, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("pilot " + std::to_string(c.pilot) + " cap " + std::to_string(c.cap) + " " +
                     std::string(game::enumName(c.d)));
        // Builds a new race for each case within one test, after which creator points at the
        // newest creator only.
        build(GameTypes::AIRace, c.d, c.pilot, c.cap);
        EXPECT_EQ(creator->GetAILevel(), c.aiLevel);
        EXPECT_NEAR(creator->AfterMaxLevelChallengingAddition(), c.surplus, 1e-6f);
        // the Hard list (biased by 1000) serves Hard and Challenging
        const auto* entry = creator->GetAICarPerformanceWithDifficulty();
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->level, c.aiLevel);
        float bias = c.d == Difficulty::Normal ? 0.0f : 1000.0f;
        // Entry 0 is Engine in these tables, so AI level 10 from the Hard list has to read 100 +
        // 10 + 1000 = 1110.
        EXPECT_FLOAT_EQ(entry->AICarPerformances[0].value, 100 + c.aiLevel + bias);
    }
}

TEST_F(OpponentScene, CreatesOnTheGridTunedBySlotAndAnnouncesOnce) {
    build(GameTypes::AIRace, Difficulty::Normal, 1);
    ASSERT_EQ(created.size(), 4u);
    EXPECT_EQ(announcements, 1);
    // The multipliers for pilot level 1 in slot order. With a table torque of 301, slot 0 gets
    // 210.7 and slot 3 gets 361.2.
    const float m[4] = {0.7f, 0.9f, 1.0f, 1.2f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        auto* car = vc(i);
        EXPECT_EQ(created[static_cast<std::size_t>(i)]->transform().position(),
                  engine::vec3(3.0f * static_cast<float>(i), 0, -10.0f * static_cast<float>(i)));
        // AI level 1 of the Normal list: top speed and torque scaled, brake and grip not
        EXPECT_NEAR(car->topSpeed, game::SpeedEquationSolver::GetRealSpeed(101) * m[i], 1e-3f);
        EXPECT_NEAR(car->engineTorque, 301 * m[i], 1e-3f);
        EXPECT_FLOAT_EQ(car->brakeTorque, 2001);
        // Control at level 1 is 1.01 and the player's grip is 1.0, so the table value stands here.
        for (auto* w : car->wheelColliders) EXPECT_FLOAT_EQ(w->frictionMultiplier, 1.01f);
        EXPECT_FLOAT_EQ(car->gearShiftDelay, 0.07f);
        EXPECT_FALSE(car->canControl) << "still until the start";
    }
    // a second load in the same scene creates nothing
    EventManager::CarLoaded(&player->gameObject());
    EXPECT_EQ(announcements, 1);
    // The scene is searched as well, because cars could be created a second time without being
    // announced.
    EXPECT_EQ(engine::GameObject::findGameObjectsWithTag("AICar").size(), 4u);
    EventManager::RaceStarted();
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(vc(i)->canControl);
}

// The larger of table grip and player grip wins. The table gives 1.01 at level 1, so a player at
// 1.3 lifts the opponents to 1.3 while one at 0.5 changes nothing.
TEST_F(OpponentScene, NeverLessGripThanThePlayer) {
    build(GameTypes::AIRace, Difficulty::Normal, 1, 20, 1.3f);
    for (auto* w : vc(0)->wheelColliders) EXPECT_FLOAT_EQ(w->frictionMultiplier, 1.3f);
    build(GameTypes::AIRace, Difficulty::Normal, 1, 20, 0.5f);
    for (auto* w : vc(0)->wheelColliders) EXPECT_FLOAT_EQ(w->frictionMultiplier, 1.01f);
}

TEST_F(OpponentScene, ATimeChallengeStillAnnouncesItsNoCars) {
    build(GameTypes::TimeChallange, Difficulty::Normal, 1);
    creator->AICars.clear();
    // build() has already run the creator once, so the count starts again. CreateAICars is then
    // called directly, because a repeated CarLoaded in one scene is ignored.
    announcements = 0;
    creator->CreateAICars(Difficulty::Normal);
    EXPECT_EQ(announcements, 1);
}

TEST(AISpeedLimiterRules, FactorByCheckpointLead) {
    game::AISpeedLimiter limiter;
    limiter.EnableThisScript(Difficulty::Normal);
    // d is the car's lead over the player in checkpoints, negative when it is behind. The rows sit
    // on the edges of the bands: 5 and 6 give 0.6, -4 and -6 give 1.2. From 7 behind, the boost
    // ends and the factor is 1 again.
    struct Case {
        int d;
        float factor;
    } cases[] = {{9, 0.5f},  {7, 0.5f},  {6, 0.6f},  {5, 0.6f},  {4, 0.8f},
                 {2, 0.8f},  {1, 1.0f},  {0, 1.0f},  {-1, 1.0f}, {-2, 1.1f},
                 {-3, 1.1f}, {-4, 1.2f}, {-6, 1.2f}, {-7, 1.0f}, {-20, 1.0f}};
    for (auto& c : cases) EXPECT_FLOAT_EQ(limiter.HandleDecreaseRatio(c.d), c.factor) << "d = " << c.d;
}

TEST_F(OpponentScene, LimiterScalesTheStartValuesAtItsOwnCheckpoints) {
    build(GameTypes::AIRace, Difficulty::Hard, 1);
    auto* car = vc(2);
    auto* limiter = created[2]->getComponent<game::AISpeedLimiter>();
    ASSERT_TRUE(limiter->enabled());
    EventManager::RaceStarted();
    // Taken after tuning and before the first checkpoint: each factor applies to these values, not
    // to the current ones.
    const float top = car->topSpeed, torque = car->engineTorque;
    // the player has entered none yet: its index counts as 0
    EventManager::CheckPointEntered(created[2], 7);
    EXPECT_FLOAT_EQ(car->topSpeed, 0.5f * top);
    EXPECT_FLOAT_EQ(car->engineTorque, 0.5f * torque);
    // the player's entry changes nothing until this car's next checkpoint
    EventManager::CheckPointEntered(&player->gameObject(), 7);
    EXPECT_FLOAT_EQ(car->topSpeed, 0.5f * top);
    // The lead is now 8 - 7 = 1, which means factor 1. Applied to the halved speed it would have
    // left the car at half.
    EventManager::CheckPointEntered(created[2], 8);
    EXPECT_FLOAT_EQ(car->topSpeed, top) << "factors never pile up";
    // another AI car's entry is none of its business
    EventManager::CheckPointEntered(created[1], 9);
    // The index drops from 8 to 1 only to produce a negative lead: 1 - 7 = -6.
    EventManager::CheckPointEntered(created[2], 1);
    EXPECT_FLOAT_EQ(car->topSpeed, 1.2f * top) << "six behind the player: sped up";
}

TEST_F(OpponentScene, LimiterIsOffInSpeedTrapOnChallengingAndBySwitch) {
    // The switch case has to stay last. Its Debug object survives scene loads, so it would keep
    // the limiter off in a case after it and hide that case's own reason.
    struct Case {
        GameTypes type;
        Difficulty d;
        bool switchOff;
    } cases[] = {{GameTypes::SpeedTrap, Difficulty::Normal, false},
                 {GameTypes::AIRace, Difficulty::Challenging, false},
                 {GameTypes::AIRace, Difficulty::Normal, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(game::enumName(c.type)) + " " + std::string(game::enumName(c.d)));
        if (c.switchOff) {
            auto* dbg = engine::GameObject::create("Debug");
            engine::dontDestroyOnLoad(dbg);  // the race scene is loaded after it
            dbg->addComponent<game::DebugModeControl>()->disableAiCarLimiter = true;
        }
        build(c.type, c.d, 1);
        const float top = vc(0)->topSpeed;
        EventManager::RaceStarted();
        // The player's index counts as 0, so this is a lead of 9, which would halve the speed if
        // the limiter were on.
        EventManager::CheckPointEntered(created[0], 9);
        EXPECT_FLOAT_EQ(vc(0)->topSpeed, top);
        EXPECT_FALSE(created[0]->getComponent<game::AISpeedLimiter>()->enabled());
    }
}

TEST(AICarLevelHolderCheck, OneMessagePerMismatchingPosition) {
    std::vector<std::string> errors;
    // Keeps error messages only. The sink holds a reference to errors and must not outlive it.
    engine::Log::setSink([&](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors.emplace_back(text);
    });
    game::TDebug::IsEnabled(true);
    game::AICarLevelHolder holder;
    holder.aiCarPerformances_NORMAL = levels();
    holder.aiCarPerformances_HARD = levels();
    // The swap spoils two positions of one level and the Nitro below spoils one more, which makes
    // the three messages. The text carries the list index and not the level, so index 19 stands
    // for level 20.
    std::swap(holder.aiCarPerformances_NORMAL[3].AICarPerformances[0],
              holder.aiCarPerformances_NORMAL[3].AICarPerformances[1]);
    holder.aiCarPerformances_HARD[19].AICarPerformances[2].performanceType = tuneTypeEnum::Nitro;
    holder.CheckIfPerformanceTypesAreCorrect();
    game::TDebug::IsEnabled(false);
    // Reset before the assertions, since a failing ASSERT returns at once and would leave the sink
    // pointing at a destroyed vector.
    engine::Log::resetSink();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("aiCarPerformances_NORMAL3 elemanında performance type'larda sıkıntı var."),
              std::string::npos);
    EXPECT_NE(errors[2].find("aiCarPerformances_HARD19 elemanında"), std::string::npos);
}

}  // namespace
