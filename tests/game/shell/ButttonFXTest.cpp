// Button sounds play once over the source: the hover sound on hover, the click sound on a click,
// each only when its own clip is set; a missing source or clip is simply no sound.
#include <gtest/gtest.h>

#include "engine/audio/SoundSource.h"
#include "engine/testing/Harness.h"
#include "game/shell/ButttonFX.h"

using namespace vox;

TEST(ButttonFXTest, ClickAndHoverPlayTheirOwnClipsOnce) {
    struct Case {
        const char* name;
        const char* hoverFx;
        const char* clickFx;
        bool hover;  // which one the button calls: HoverSound or ClickSound
        bool sounds;
    };
    const Case cases[] = {
        {"hover plays the hover clip", "hover", "", true, true},
        {"click plays the click clip", "", "click", false, true},
        {"hover without a hover clip", "", "click", true, false},
        {"click without a click clip", "hover", "", false, false},
    };
    vox::testing::Harness h;  // no scene: nothing else plays, and nothing moves on to another
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* o = h.world().create("Button");
        auto* source = o->add<SoundSource>();
        auto* fx = o->add<game::ButttonFX>();
        fx->myFx = source;
        fx->hoverFx = c.hoverFx;
        fx->clickFx = c.clickFx;
        h.step();
        if (c.hover)
            fx->HoverSound();
        else
            fx->ClickSound();
        EXPECT_EQ(source->playing(), c.sounds);
        h.stepSeconds(2);
        EXPECT_FALSE(source->playing()) << "played once, not looped";
        fx->myFx = nullptr;
        fx->ClickSound();  // no source: no sound, no trouble
        fx->HoverSound();
        h.world().destroy(o);
        h.step();
    }
}
