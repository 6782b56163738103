/*
 * Runs one particle system through emission, delay, death, deactivation and blending. The fixture
 * creates it without starting it, with a rate of 50 per second and long lives, and each test
 * changes what it needs before calling play() or emit(). Most checks count live particles after
 * simulated time has passed.
 */
#include "engine/render/ParticleSystem.h"

#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
class ParticleSystemTest : public testsupport::EngineTest {
  protected:
    ParticleSystem* ps = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        loadScene("P", [this](Scene&) {
            ps = GameObject::create("Flame")->addComponent<ParticleSystem>();
            ps->emissionRate = 50;
            ps->startLifetime = 10;  // nothing dies during the tests below unless asked
            ps->maxParticles = 1000;
        });
        step(1);
    }
};
}  // namespace

TEST_F(ParticleSystemTest, EmitsAtItsRateOnlyWhilePlaying) {
    run(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->play();
    run(1.0f);
    // 50 per second for one second gives 50; the margin of one allows for rounding at frame edges.
    EXPECT_NEAR(ps->particleCount(), 50, 1);
    ps->stop();
    run(1.0f);
    EXPECT_NEAR(ps->particleCount(), 50, 1);  // stopping ends emission, not the live particles
}

TEST_F(ParticleSystemTest, StartDelayHoldsTheFirstParticle) {
    ps->startDelay = 0.5f;
    ps->play();
    run(0.4f);
    EXPECT_EQ(ps->particleCount(), 0);
    run(0.6f);
    EXPECT_GT(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesDieAndTheCapHolds) {
    ps->startLifetime = 0.2f;
    ps->maxParticles = 5;
    // At this rate about 100 particles would be alive at once (500 x 0.2 s), so the cap of 5 is
    // what limits the count.
    ps->emissionRate = 500;
    ps->play();
    run(0.5f);
    EXPECT_LE(ps->particleCount(), 5);
    ps->stop();
    run(0.5f);  // longer than any particle's life (0.8..1.2 x 0.2 s)
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, DeactivatingTheObjectClearsTheEffect) {
    ps->play();
    run(0.5f);
    ASSERT_GT(ps->particleCount(), 0);
    ps->gameObject().setActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, ColourAndSizeBlendOverLife) {
    ps->startColor = vec4(1, 0, 0, 1);
    ps->endColor = vec4(0, 0, 1, 0);
    ps->startSize = 1;
    ps->endSize = 3;
    ps->emit(1);
    // This is a copy, so ageing it for colorOf() leaves the live particle at its start. The
    // simulate() call below then brings the live one to half its life, where its size is midway
    // between 1 and 3.
    auto p = ps->particles().front();
    p.age = p.lifetime * 0.5f;
    vec4 c = ps->colorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-4);
    EXPECT_NEAR(c.a, 0.5f, 1e-4);
    ps->simulate(ps->particles().front().lifetime * 0.5f);
    EXPECT_NEAR(ps->particles().front().size, 2.0f, 1e-3);
}
