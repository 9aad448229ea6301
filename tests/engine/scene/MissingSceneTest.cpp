// A scene the index lists but whose file is not there yet (a mode still to come) is "not found":
// asking for it leaves the running scene as it is.
#include <gtest/gtest.h>

#include "engine/runtime/SceneManager.h"
#include "tests/support/TempContent.h"

using namespace vox;

TEST(MissingSceneTest, ListedSceneWithoutAFileIsNotFoundAndTheSceneStays) {
    voxtest::TempContent content;
    content.write("scenes/index.json", R"({ "scenes": ["Here", "Later"] })");
    content.write("scenes/Here.json", R"({ "format": 1, "objects": [ { "name": "Marker" } ] })");
    auto h = content.harness();
    ASSERT_FALSE(h->loadScene("Here"));
    SceneManager& scenes = h->engine().scenes();
    EXPECT_FALSE(scenes.exists("Later"));
    EXPECT_FALSE(scenes.load("Later"));
    EXPECT_TRUE(h->logged("scene not found: 'Later' has no file content/scenes/Later.json",
                          LogLevel::Error));
    EXPECT_TRUE(scenes.loadAsync("Later")->failed());
    EXPECT_FALSE(scenes.load(1));
    h->step(2);
    EXPECT_EQ(scenes.activeName(), "Here");
    EXPECT_NE(h->find("Marker"), nullptr);
}
