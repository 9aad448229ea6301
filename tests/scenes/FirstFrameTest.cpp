// A screen opened from the menu shows its real state on the first frame it is drawn: its labels
// and what it shows or hides are the same then as a frame later, once its scripts have run.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/shell/Wallet.h"
#include "tests/scenes/MenuTestSupport.h"

using namespace vox;

namespace {

struct FirstFrameTest : ::testing::Test, voxtest::ShippedGame {
    // What a frame shows of the scene: every shown label's text, and which objects show.
    std::map<const Object*, std::string> shown() {
        std::map<const Object*, std::string> out;
        for (Object* o : h.world().objects()) {
            if (!o->activeInHierarchy()) continue;
            const Text* t = o->get<Text>();
            out[o] = t ? t->text() : std::string();
        }
        return out;
    }
    std::string path(const Object* o) {
        std::string p = o->name();
        for (const Object* up = o->parent(); up; up = up->parent()) p = up->name() + "/" + p;
        return p;
    }
};

TEST_F(FirstFrameTest, AScreenShowsItsRealStateOnItsFirstFrame) {
    for (const char* slot : {"SkinsSlot", "AvatarsSlot", "ShopSlot", "PassSlot", "PromoSlot"}) {
        SCOPED_TRACE(slot);
        ASSERT_TRUE(enterMenu());
        // A wallet and an avatar choice that differ from the screens' templates.
        game::wallet::earnCoins(h.engine(), 123);
        game::wallet::earnGems(h.engine(), 45);
        h.step(2);
        ASSERT_TRUE(vox::testing::click(h, slot));  // the frame of the click draws the screen
        const std::map<const Object*, std::string> first = shown();
        h.step();
        for (const auto& [o, text] : shown()) {
            auto it = first.find(o);
            if (it == first.end()) ADD_FAILURE() << path(o) << " hidden on the first frame";
            else EXPECT_EQ(it->second, text) << path(o);
        }
        for (const auto& [o, text] : first)
            if (!shown().count(o)) ADD_FAILURE() << path(o) << " shown on the first frame only";
    }
}

}  // namespace
