// The avatar choice on 12 bare pictures: avatar 1 on a fresh install, a choice written under all
// 12 keys and shown from the next frame, by every avatar manager and after a restart; numbers
// outside 1 … 12 show none.
#include "game/economy/AvatrsManager.h"

#include <gtest/gtest.h>

#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"

using namespace vox;
using game::AvatrsManager;

namespace {

// Checks which of twelve pictures an avatar manager shows for the number kept in the progress
// store. Avatars builds a manager with its pictures and reports the active ones; the tests step a
// frame before asking, because the manager applies the stored number during a frame.
struct Avatars {
    std::array<Object*, 12> pictures{};
    AvatrsManager* manager = nullptr;

    Avatars(vox::testing::Harness& h, const std::string& name) {
        manager = h.world().create(name)->add<AvatrsManager>();
        for (int n = 1; n <= 12; ++n) {
            pictures[size_t(n - 1)] = h.world().create(name + std::to_string(n));
            manager->Avatar[size_t(n - 1)] = pictures[size_t(n - 1)]->handle();
        }
    }
    // Collects every active number, not just the first, so two pictures showing at once fail the
    // comparison.
    std::vector<int> shown() const {
        std::vector<int> out;
        for (int n = 1; n <= 12; ++n)
            if (pictures[size_t(n - 1)]->activeSelf()) out.push_back(n);
        return out;
    }
};

TEST(AvatarTest, AChoiceGoesUnderAll12KeysAndShowsEverywhereAndAfterARestart) {
    vox::testing::Harness h;
    Avatars panel(h, "Pick");
    Avatars profile(h, "Profile");
    h.step();
    EXPECT_EQ(panel.shown(), std::vector<int>{1});
    EXPECT_EQ(profile.shown(), std::vector<int>{1});

    panel.manager->selectNumbered(9);
    // Checked before the next step: the choice is stored by the call itself, and only the pictures
    // wait for a frame.
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(progressStore(h.engine()).readInt("selectAvatar" + std::to_string(n)), 9) << n;
    h.step();
    EXPECT_EQ(panel.shown(), std::vector<int>{9});
    EXPECT_EQ(profile.shown(), std::vector<int>{9})
        << "the other manager reads the keys every frame";

    h.restart();
    // Built anew after the restart, so the 9 can only come from the stored keys.
    Avatars again(h, "Profile");
    h.step();
    EXPECT_EQ(again.shown(), std::vector<int>{9});
}

TEST(AvatarTest, NumbersOutsideTheTwelveShowNone) {
    // The nearest numbers outside the range: as n - 1 they would index -1 and 12 in an array of
    // 12.
    for (int32_t stored : {0, 13}) {
        SCOPED_TRACE(stored);
        vox::testing::Harness h;
        for (int n = 1; n <= 12; ++n)
            progressStore(h.engine()).writeInt("selectAvatar" + std::to_string(n), stored);
        Avatars a(h, "Profile");
        h.step();
        EXPECT_TRUE(a.shown().empty());
    }
}

}  // namespace
