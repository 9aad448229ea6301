// Particle emitters: emission on and off, bursts, the cap, colours over life, a paused game.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/anim/ParticleEmitter.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"

namespace vox::testing {
namespace {

std::string animContent() {
    return (std::filesystem::path(VOX_CONTENT_DIR).parent_path() / "tests/engine/anim/content")
        .string();
}

class Particles : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(h.loadScene("Stage"));
        notes = h.find("Notes")->get<ParticleEmitter>();
        ASSERT_TRUE(notes);
    }
    Harness h{HarnessOptions{.contentDir = animContent()}};
    ParticleEmitter* notes = nullptr;
};

TEST_F(Particles, EmissionOnSendsOutTheRateAndOffLetsThemDie) {
    h.step(30);
    EXPECT_TRUE(notes->particles().empty());  // the scene starts with emission off
    notes->setEmitting(true);
    h.step(15);  // 0.25 s at 20 a second
    EXPECT_EQ(notes->particles().size(), 5u);
    h.step(45);  // a second in all: the first ones (0.5 s of life) are gone, ten are in flight
    EXPECT_EQ(notes->particles().size(), 10u);
    for (const Particle& p : notes->particles()) {
        EXPECT_LT(p.age, 0.5f);
        EXPECT_GT(p.position.y, 2.5f - 1e-5f);  // up from the notes' place at (1, 2.5)
        EXPECT_NEAR(p.color.r, 1, 1e-5f);
        EXPECT_NEAR(p.color.a, 1 - p.age / 0.5f, 1e-4f);  // the colour fades out over its life
    }
    notes->setEmitting(false);
    h.step(31);
    EXPECT_TRUE(notes->particles().empty());
}

TEST_F(Particles, PausedGameHoldsThemStill) {
    notes->setEmitting(true);
    h.step(10);
    auto before = notes->particles();
    h.time().timeScale = 0;
    h.step(30);
    ASSERT_EQ(notes->particles().size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(notes->particles()[i].position, before[i].position);
}

TEST(ParticleEmitterAlone, BurstsComeWhenSwitchedOnAndTheCapHolds) {
    Harness h;
    Object* o = h.world().create("Splash");
    o->setActive(false);
    auto* e = o->add<ParticleEmitter>();
    e->setEmitting(false);
    e->setRate(0);
    e->setBurst(30);
    e->setMaxParticles(25);
    o->setActive(true);
    EXPECT_EQ(e->particles().size(), 25u);
    o->setActive(false);
    EXPECT_TRUE(e->particles().empty());
}

TEST(ParticleEmitterAlone, SameSeedSameParticles) {
    auto run = [] {
        Harness h;
        auto* e = h.world().create("Sparks")->add<ParticleEmitter>();
        h.step(20);
        return e->particles();
    };
    auto a = run(), b = run();
    ASSERT_FALSE(a.empty());
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].velocity, b[i].velocity);
}

}  // namespace
}  // namespace vox::testing
