// Animation events: a one-shot that plays by itself as its animator starts, and the operation a
// one-shot calls on its object when it has played to the end (an effect that removes itself).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/testing/Harness.h"
#include "tests/support/Recorder.h"

namespace vox::testing {
namespace {

AnimationLibrary libraryOf(const char* text) {
    AnimationLibrary lib;
    auto err = lib.read(nlohmann::json::parse(text), "animations.json").failure();
    EXPECT_FALSE(err) << (err ? err->text() : "");
    return lib;
}

TEST(AnimationEvents, AnAutoplayedOneShotCallsItsEndOperationOnceWhenItHasPlayed) {
    AnimationLibrary lib = libraryOf(R"({"sets": {"fx": [
        {"on": "burst", "autoplay": true, "duration": 0.3, "scale": 2, "onEnd": "Ping"}]}})");
    Harness h;
    voxtest::journal().clear();
    Object* fx = h.world().create("Fx");
    fx->add<voxtest::Recorder>()->label = "fx";
    Animator* a = fx->add<Animator>();
    a->useSet(lib.find("fx"));
    EXPECT_TRUE(a->showing("burst"));
    a->advance(0.2f);
    EXPECT_TRUE(voxtest::journalOf("ping").empty());
    a->advance(0.15f);
    EXPECT_EQ(voxtest::journalOf("ping"), std::vector<std::string>{"fx:ping"});
    EXPECT_FALSE(a->showing("burst"));
    a->advance(1.0f);
    EXPECT_EQ(voxtest::journalOf("ping").size(), 1u);
    // A trigger plays it again, with its call at the end.
    a->setTrigger("burst");
    a->advance(0.01f);
    a->advance(0.3f);
    EXPECT_EQ(voxtest::journalOf("ping").size(), 2u);
}

TEST(AnimationEvents, AHeldStateCannotPlayByItselfOrCallAtItsEnd) {
    for (const char* key : {"autoplay", "onEnd"}) {
        SCOPED_TRACE(key);
        nlohmann::json state = {{"on", "in"}, {"hold", true}};
        state[key] = std::string(key) == "autoplay" ? nlohmann::json(true) : nlohmann::json("Ping");
        AnimationLibrary lib;
        auto err = lib.read({{"sets", {{"panel", {state}}}}}, "animations.json").failure();
        ASSERT_TRUE(err);
        EXPECT_EQ(err->pointer, std::string("/sets/panel/0/") + key);
    }
}

}  // namespace
}  // namespace vox::testing
