// A sprite renderer shows what its object's animator asks for: the sprite swap and the tint of a
// state while it holds, and its own sprite again once the state ends.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Harness.h"

namespace vox::testing {
namespace {

TEST(AnimatedLook, SpriteRendererFollowsTheAnimatorsSwapAndTint) {
    Harness h{HarnessOptions{.contentDir = (std::filesystem::path(VOX_CONTENT_DIR).parent_path() /
                                            "tests/engine/anim/content")
                                               .string()}};
    ASSERT_FALSE(h.loadScene("Stage"));
    Object* hero = h.find("Hero");
    auto* sr = hero->add<SpriteRenderer>();
    sr->setSprite("hero");
    h.step();
    ASSERT_NE(sr->look().sprite, nullptr);
    EXPECT_EQ(*sr->look().sprite, "hero");

    hero->get<Animator>()->setBool("Cry", true);
    h.step(2);
    EXPECT_EQ(*sr->look().sprite, "hero_cry");
    Color t = sr->look().tint;
    EXPECT_NEAR(t.r, 128 / 255.0f, 1e-3);
    EXPECT_NEAR(t.b, 1.0f, 1e-3);

    hero->get<Animator>()->setBool("Cry", false);
    h.step(2);
    EXPECT_EQ(*sr->look().sprite, "hero");
    EXPECT_EQ(sr->look().tint, Color::white());
}

}  // namespace
}  // namespace vox::testing
