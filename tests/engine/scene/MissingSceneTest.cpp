// A scene the index lists but whose file is not there yet (a mode still to come) is "not found":
// asking for it leaves the running scene as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/SceneManager.h"
#include "engine/testing/Harness.h"

using namespace vox;

namespace {

struct MissingSceneTest : ::testing::Test {
    std::string content = vox::testing::makeTempFolder("voxarcade-content");
    std::unique_ptr<vox::testing::Harness> h;

    void SetUp() override {
        std::filesystem::create_directories(content + "/scenes");
        write("settings.json", "{}");
        write("scenes/index.json", R"({ "scenes": ["Here", "Later"] })");
        write("scenes/Here.json", R"({ "format": 1, "objects": [ { "name": "Marker" } ] })");
        vox::testing::HarnessOptions o;
        o.contentDir = content;
        h = std::make_unique<vox::testing::Harness>(o);
    }
    void TearDown() override {
        h.reset();
        std::filesystem::remove_all(content);
    }
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(content + "/" + rel) << text;
    }
};

TEST_F(MissingSceneTest, ListedSceneWithoutAFileIsNotFoundAndTheSceneStays) {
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

}  // namespace
