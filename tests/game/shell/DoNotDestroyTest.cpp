// Objects that survive scene loads, and only one copy of each, however often their scene is
// entered again.
#include <gtest/gtest.h>

#include "engine/runtime/SceneManager.h"
#include "game/shell/DoNotDestroy.h"
#include "tests/support/TestHarness.h"

using namespace vox;

namespace {

struct DoNotDestroyTest : ::testing::Test {
    vox::testing::Harness h{voxtest::testContent()};

    Object* makeKeeper(const std::string& name) {
        Object* o = h.world().create(name);
        o->add<game::DoNotDestroy>();
        return o;
    }
    size_t countNamed(const std::string& name) {
        size_t n = 0;
        for (Object* o : h.world().objects())
            if (o->name() == name && !o->destroying()) ++n;
        return n;
    }
};

TEST_F(DoNotDestroyTest, SurvivesLoadsAndALaterCopyGivesWay) {
    ASSERT_FALSE(h.loadScene("Empty"));
    ObjectHandle first = makeKeeper("Music")->handle();
    ASSERT_FALSE(h.loadScene("Pair"));
    EXPECT_TRUE(first);

    // The scene that made it is entered again and brings another copy: the first one stays.
    ObjectHandle second = makeKeeper("Music")->handle();
    h.step();
    EXPECT_FALSE(second);
    EXPECT_TRUE(first);
    EXPECT_EQ(countNamed("Music"), 1u);

    // Another survivor by another name is kept beside it.
    ObjectHandle other = makeKeeper("Lobby")->handle();
    ASSERT_FALSE(h.loadScene("Empty"));
    EXPECT_TRUE(other);
    EXPECT_TRUE(first);
}

}  // namespace
