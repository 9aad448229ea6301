// A scene load asked for while game code runs waits for the frame's load point: the code that
// asked keeps running on a whole world.
#include <gtest/gtest.h>

#include "engine/core/Operations.h"
#include "engine/core/Routine.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "tests/support/TestHarness.h"

namespace {

std::vector<std::string> g_seen;  // what the routine saw, in order; outlives its behaviour

struct LoadAsker : vox::Behaviour {
    std::string label = "asker";
    void onStart() override { startRoutine("LoadAndGoOn"); }
    vox::Routine LoadAndGoOn() {
        auto& scenes = engine().scenes();
        bool refused = scenes.loadNow("Pair").failure().has_value();
        // Still on the old scene: this behaviour, its members and its object are alive.
        g_seen.push_back(std::string(refused ? "refused" : "asked") + ", still in " + scenes.activeName() +
                         ", " + object().name() + ", " + label);
        co_await vox::nextFrame();
        g_seen.push_back("never: the load ended this routine");
    }
};

TEST(SceneLoadPointTest, ARoutineThatAsksForALoadRunsOnToItsNextWait) {
    vox::TypeRegistry::instance().add<LoadAsker>("LoadAsker").routine("LoadAndGoOn", &LoadAsker::LoadAndGoOn);
    g_seen.clear();
    vox::testing::Harness h{voxtest::testContent()};
    ASSERT_FALSE(h.loadScene("Empty").has_value());
    h.world().create("Asker")->add<LoadAsker>();
    h.step();  // the asker starts its routine, which asks for a load and goes on to its wait
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0], "asked, still in Empty, Asker, asker");
    EXPECT_EQ(h.engine().scenes().activeName(), "Pair") << "the load happened at the frame's end";
    EXPECT_EQ(h.find("Asker"), nullptr);
    EXPECT_NE(h.find("A"), nullptr);
    h.step(2);
    EXPECT_EQ(g_seen.size(), 1u) << "the routine went with its object";
}

TEST(SceneLoadPointTest, OutsideAFrameALoadHappensAtOnceAndAnUnknownSceneIsAnError) {
    vox::testing::Harness h{voxtest::testContent()};
    ASSERT_FALSE(h.loadScene("Pair").has_value());
    EXPECT_EQ(h.engine().scenes().activeName(), "Pair");
    EXPECT_NE(h.find("A"), nullptr);
    EXPECT_TRUE(h.engine().scenes().loadNow("Nowhere").failure().has_value());
    EXPECT_EQ(h.engine().scenes().activeName(), "Pair");
}

}  // namespace
