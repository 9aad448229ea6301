// The animator: parameters by name and by hash, states that hold while a parameter does,
// one-shots on triggers, held looks, and a pose that is on the transform only while drawing.
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneLoader.h"
#include "engine/testing/Harness.h"

namespace vox::testing {
namespace {

// The test's own content lies beside the game's: from "/src/content" the parent is "/src", giving
// "/src/tests/engine/anim/content".
std::string animContent() {
    return (std::filesystem::path(VOX_CONTENT_DIR).parent_path() / "tests/engine/anim/content")
        .string();
}

// googletest builds a new fixture for each test, so parameters and poses never carry over from one
// to the next.
class Animation : public ::testing::Test {
  protected:
    void SetUp() override {
        // loadScene returns its error, so false means loaded. A fatal failure in SetUp keeps the
        // test's body from running with null pointers.
        ASSERT_FALSE(h.loadScene("Stage"));
        hero = h.find("Hero");
        anim = hero->get<Animator>();
        ASSERT_TRUE(anim);
    }
    Harness h{HarnessOptions{.contentDir = animContent()}};
    Object* hero = nullptr;
    Animator* anim = nullptr;
};

TEST(AnimatorParameters, HashIsStableAndNamesAndHashesMeetInOneParameter) {
    // The literal numbers pin the hash itself. The checks further down call the same function on
    // both sides and would still pass if its results changed.
    EXPECT_EQ(Animator::parameterHash("Cry"), 1540428795);
    EXPECT_EQ(Animator::parameterHash("Celebrate"), 1682625194);
    EXPECT_NE(Animator::parameterHash("cry"), Animator::parameterHash("Cry"));
    Harness h;
    Animator* a = h.world().create("A")->add<Animator>();
    int cry = Animator::parameterHash("Cry");
    a->setBool(cry, true);
    EXPECT_TRUE(a->getBool("Cry"));
    a->setFloat("walk", 0.2f);
    EXPECT_FLOAT_EQ(a->getFloat(Animator::parameterHash("walk")), 0.2f);
    // Reading a parameter nobody has set gives 0, not an error.
    EXPECT_FLOAT_EQ(a->getFloat("never set"), 0);
    a->setTrigger("jump");
    EXPECT_TRUE(a->triggerSet("jump"));
    a->resetTrigger("jump");
    EXPECT_FALSE(a->triggerSet("jump"));
    // Without states a trigger simply waits: nothing takes it.
    a->setTrigger("jump");
    // Five steps show that the passing of time alone does not clear a trigger.
    h.step(5);
    EXPECT_TRUE(a->triggerSet("jump"));
}

TEST_F(Animation, WhileStateBobsTheObjectOnlyForTheDrawAndStopsWhenTheParameterDrops) {
    // Records the height that game code sees during a frame, to compare with the height seen
    // between frames.
    struct Reader : Component {
        std::vector<float> seen;
        void onFrame() override { seen.push_back(object().position().y); }
    };
    Reader* code = hero->add<Reader>();
    anim->setFloat("walk", 0.05f);  // not above 0.1: no walk yet
    h.step(10);
    EXPECT_FLOAT_EQ(hero->position().y, 2);
    anim->setFloat("walk", 0.2f);
    float highest = 2;
    for (int i = 0; i < 30; ++i) {
        h.step();
        highest = std::max(highest, hero->position().y);  // between frames: posed as drawn
    }
    // The object rests at 2 and the bob adds at most 0.1. The lower bound proves that it moved at
    // all within the 30 steps, the upper one that it kept to its height.
    EXPECT_GT(highest, 2.05f);
    EXPECT_LE(highest, 2.1f + 1e-5f);
    for (float y : code->seen) EXPECT_FLOAT_EQ(y, 2);  // game code never sees the bob
    anim->setFloat("walk", 0);
    h.step(10);  // past the fade
    EXPECT_FLOAT_EQ(hero->position().y, 2);
    EXPECT_FALSE(anim->showing("walk"));
}

TEST_F(Animation, BoolStateSwapsSpriteAndTintWhileItHolds) {
    EXPECT_EQ(anim->spriteOverride(), "");
    anim->setBool("Cry", true);
    h.step();
    EXPECT_EQ(anim->spriteOverride(), "hero_cry");
    EXPECT_NEAR(anim->tint().b, 1.0f, 1e-5f);
    // The red channel is given as a byte, 128 of 255, so about 0.502; the tolerance allows for
    // rounding.
    EXPECT_NEAR(anim->tint().r, 128 / 255.0f, 1e-5f);
    anim->setBool("Cry", false);
    h.step();
    EXPECT_EQ(anim->spriteOverride(), "");
    // Dropping the parameter must bring back all of the look: no sprite override, a white tint and
    // no rotation.
    EXPECT_EQ(anim->tint(), Color::white());
    EXPECT_FLOAT_EQ(hero->rotation(), 0);
}

TEST_F(Animation, TriggerPlaysItsOneShotOnceAndIsSpent) {
    anim->setTrigger("jump");
    h.step(6);  // 0.1 s: the middle of the 0.2 s squash
    EXPECT_FALSE(anim->triggerSet("jump"));
    // The same scale is read twice: from the animator, and from the object, which still wears the
    // pose between frames.
    EXPECT_NEAR(anim->scale().y, 1.5f, 0.02f);
    EXPECT_NEAR(hero->localScale().y, 1.5f, 0.02f);
    // 18 steps in all, 0.3 s, are past the 0.2 s squash, so both scales are back at 1.
    h.step(12);
    EXPECT_EQ(anim->scale(), (Vec2{1, 1}));
    EXPECT_FLOAT_EQ(hero->localScale().y, 1);
    // A kick shows its sprite for its duration and turns the object meanwhile.
    anim->setTrigger("Shoot");
    h.step(9);
    EXPECT_EQ(anim->spriteOverride(), "hero_kick");
    EXPECT_LT(hero->rotation(), -25);
    // With the 9 steps before, this makes 21, or 0.35 s, by which time the kick has ended and
    // given its sprite back.
    h.step(12);
    EXPECT_EQ(anim->spriteOverride(), "");
}

TEST_F(Animation, HeldOneShotsSlideAPanelInAndOutAndItStays) {
    Object* panel = h.find("Panel");
    Animator* a = panel->get<Animator>();
    h.step();
    EXPECT_FLOAT_EQ(panel->position().y, -10);  // starts out of sight
    a->setTrigger("in");
    h.time().timeScale = 0;  // a paused game: the menu panel still moves, it runs on clock time
    h.step(15);
    // After 15 steps, 0.25 s, the panel must be strictly between its two ends, which proves that
    // it slides and does not jump.
    EXPECT_GT(panel->position().y, -9);
    EXPECT_LT(panel->position().y, -1);
    h.step(30);
    // Now 45 steps, 0.75 s, have passed and the slide is done. The 30 steps after this check that
    // the one-shot holds its last pose instead of falling back to -10.
    EXPECT_FLOAT_EQ(panel->position().y, 0);
    h.step(30);
    EXPECT_FLOAT_EQ(panel->position().y, 0);  // and stays in
    a->setTrigger("out");
    h.step(40);
    EXPECT_FLOAT_EQ(panel->position().y, -10);
}

TEST_F(Animation, CodeThatMovesThePosedObjectKeepsItsMove) {
    anim->setTrigger("jump");
    h.step(6);
    // The squash has to be on the transform at this moment, or the move below would not be made on
    // a posed object and the test would prove nothing.
    ASSERT_NE(hero->localScale().y, 1);
    hero->setLocalPosition({5, 5, 0});  // someone places it between frames
    // Taking the pose off must not restore the old position over the new one, while the scale,
    // which nobody else changed, does return to 1.
    h.step(30);
    EXPECT_FLOAT_EQ(hero->position().x, 5);
    EXPECT_FLOAT_EQ(hero->position().y, 5);
    EXPECT_FLOAT_EQ(hero->localScale().y, 1);
}

TEST(AnimatorWithBody, PoseNeverReachesThePhysics) {
    Harness h{HarnessOptions{.contentDir = animContent()}};
    ASSERT_FALSE(h.loadScene("Stage"));
    Object* hero = h.find("Hero");
    Body* body = hero->add<Body>();
    // Without gravity nothing but a leaked pose could give the body a velocity or move it, so the
    // exact comparisons below are fair.
    body->setGravityScale(0);
    hero->add<Collider>()->setBox({1, 1});
    // 1 is above the walk state's threshold of 0.1, so the object bobs for the whole 60 steps.
    hero->get<Animator>()->setFloat("walk", 1);
    h.step(60);
    EXPECT_EQ(body->velocity(), (Vec2{}));
    // Had the bob reached Box2D, the body would have been moved and would stay moved.
    hero->get<Animator>()->setFloat("walk", 0);
    h.step(20);
    EXPECT_FLOAT_EQ(hero->position().y, 2);
    EXPECT_FLOAT_EQ(hero->position().x, 1);
}

TEST(AnimationLibraryFile, BadStatesAreReportedWithTheirPlace) {
    struct Case {
        const char* doc;
        const char* pointer;
        const char* message;
    };
    // Each document holds one mistake, with the JSON Pointer expected for it and a part of the
    // message. The pointer goes as deep as the fault: "wobble": [5, -1] is reported at /wobble/1,
    // its second number, while a state with both "while" and "on" is reported as a whole.
    const Case cases[] = {
        {R"({"format": 2, "sets": {}})", "/format", "unsupported format"},
        {R"({"sets": {"a": [{"bob": [1, 2]}]}})", "/sets/a/0", "either \"while\" or \"on\""},
        {R"({"sets": {"a": [{"while": "x", "on": "y"}]}})", "/sets/a/0", "either"},
        {R"({"sets": {"a": [{"while": "x", "bob": [1]}]}})", "/sets/a/0/bob",
         "[height, bounces per second]"},
        {R"({"sets": {"a": [{"while": "x", "wobble": [5, -1]}]}})", "/sets/a/0/wobble/1",
         "rate of 0 or more"},
        {R"({"sets": {"a": [{"on": "x", "duration": 0}]}})", "/sets/a/0/duration", "more than 0"},
        {R"({"sets": {"a": [{"while": "x", "duration": 1}]}})", "/sets/a/0/duration",
         "unknown key"},
        {R"({"sets": {"a": [{"on": "x", "initial": true}]}})", "/sets/a/0/initial", "held state"},
        {R"({"sets": {"a": [{"on": "x", "hold": true, "initial": true}, {"on": "y", "hold": true, "initial": true}]}})",
         "/sets/a/1/initial", "one held state"},
        {R"({"sets": {"a": [{"while": {"param": "x", "over": 1}}]}})", "/sets/a/0/while/over",
         "unknown key"},
        {R"({"sets": {"a": [{"while": "x", "tint": "blue"}]}})", "/sets/a/0/tint",
         "expected a colour"},
        {R"({"sets": {"a/b": [{"while": 3}]}})", "/sets/a~1b/0/while", "parameter name"},
        {R"([1, 2])", "", "expected an object"},
    };
    for (const Case& c : cases) {
        AnimationLibrary lib;
        auto err = lib.read(nlohmann::json::parse(c.doc), "content/animations.json").failure();
        ASSERT_TRUE(err) << c.doc;
        // In a JSON Pointer a '/' inside a key is written "~1", so the set "a/b" appears as
        // "a~1b".
        EXPECT_EQ(err->pointer, c.pointer) << c.doc;
        EXPECT_NE(err->message.find(c.message), std::string::npos) << err->message;
        // A document that fails leaves no sets behind in the library.
        EXPECT_EQ(lib.size(), 0u);
    }
}

TEST(AnimationLibraryFile, SceneNamingAnUnknownSetIsNotEntered) {
    Harness h{HarnessOptions{.contentDir = animContent()}};
    // The scene is built in memory and handed to the loader under a name, which comes back in the
    // error's text.
    auto doc = std::make_shared<const nlohmann::json>(nlohmann::json::parse(
        R"({"format": 1, "objects": [{"name": "X", "animator": "villain"}]})"));
    SceneLoader loader(h.world(), h.engine().content());
    // begin accepts the document, and the unknown set is reported only once step has run, so the
    // error is read after it.
    ASSERT_TRUE(loader.begin("scenes/Bad.json", doc));
    loader.step(10);
    ASSERT_TRUE(loader.error());
    EXPECT_EQ(
        loader.error()->text(),
        "content/scenes/Bad.json: /objects/0/animator/animations: no animation set 'villain' in "
        "content/animations.json");
}

}  // namespace
}  // namespace vox::testing
