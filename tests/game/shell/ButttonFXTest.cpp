// Button sounds play once over the source, and a missing source or clip is simply no sound.
#include <gtest/gtest.h>

#include "engine/audio/SoundSource.h"
#include "engine/testing/Harness.h"
#include "game/shell/ButttonFX.h"

using namespace vox;

TEST(ButttonFXTest, ClickAndHoverPlayTheirClipsOnce) {
    vox::testing::Harness h;
    ASSERT_FALSE(h.loadScene("Start"));
    Object* o = h.world().create("Button");
    auto* source = o->add<SoundSource>();
    auto* fx = o->add<game::ButttonFX>();
    fx->myFx = source;
    fx->clickFx = "click";
    h.step();

    fx->HoverSound();  // no hover clip set: nothing
    EXPECT_FALSE(source->playing());
    fx->ClickSound();
    EXPECT_TRUE(source->playing());
    fx->hoverFx = "hover";
    fx->HoverSound();
    h.stepSeconds(2);
    EXPECT_FALSE(source->playing());  // played once, not looped

    fx->myFx = nullptr;
    fx->ClickSound();  // no source: no sound, no trouble
}
