// The football scene's designer data is checked when the scene loads: too few sky colours,
// character slots or label pictures, a button image list that does not match the layouts, or a
// match length that the clock could never reach are load errors naming the field.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/Image.h"
#include "game/modes/football/GameController.h"
#include "game/modes/football/UIManager.h"
#include "tests/support/TempContent.h"

using nlohmann::json;

namespace {

// A scene with the match controller (object 1) and the menus (object 2), valid as it stands.
json validScene() {
    // Each picture here is "@img", a reference to the object whose id is "img", so arms, body and
    // head all resolve to the same image. The last test relies on that when it compares head with
    // arm1.
    json character = {{"arm1", "@img"}, {"arm2", "@img"}, {"body", "@img"}, {"head", "@img"}};
    // Five sky colours is the fewest the loader takes, so removing one is enough to make the list
    // too short.
    json gc = {{"type", "GameController"},
               {"skyColors", {"#64b5f6", "#4fc3f7", "#81d4fa", "#ffb74d", "#9575cd"}},
               {"matchTime", 90}};
    // The label, switch icon and character lists also sit at their minimum. The button images are
    // tied to the layouts instead: two layouts, so two images.
    json ui = {{"type", "UIManager"},
               {"controlTypes", {"@img", "@img"}},
               {"controlTypesButtonImg", {"@img", "@img"}},
               {"musicAndSoundImg", {"@img"}},
               {"otherSprites", {"fb_label_ai", "fb_label_player"}},
               {"characters", json::array()}};
    for (int i = 0; i < 8; ++i) ui["characters"].push_back(character);
    // The order of the objects is part of the test: the error texts contain /objects/1 for the
    // controller and /objects/2 for the menus, and gc() and ui() index the same positions.
    return {{"format", 1},
            {"objects",
             {{{"id", "img"}, {"name", "Img"}, {"image", "fb_check"}},
              {{"name", "GameController"}, {"components", {gc}}},
              {{"name", "UIManager"}, {"components", {ui}}}}}};
}

// The change is a plain function pointer, so the lambdas in the table cannot capture anything.
struct Case {
    const char* name;
    void (*change)(json& scene);
    const char* error;  // after "content/scenes/Football.json: "
};

// GoogleTest finds this through the argument's namespace and prints the case name in place of the
// struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Returns a reference into the scene, so an edit made through it ends up in the file that is
// written.
json& gc(json& s) {
    return s["objects"][1]["components"][0];
}
json& ui(json& s) {
    return s["objects"][2]["components"][0];
}

class DesignerDataTest : public ::testing::TestWithParam<Case> {};

TEST_P(DesignerDataTest, IsALoadErrorNamingTheField) {
    const Case& c = GetParam();
    voxtest::TempContent content;
    content.write("scenes/index.json", R"({"scenes": ["Football"]})");
    // The scene is changed before it is dumped, so the loader reads the broken value from the file
    // as it would read real content.
    json scene = validScene();
    c.change(scene);
    content.write("scenes/Football.json", scene.dump());
    auto h = content.harness();
    auto err = h->loadScene("Football");
    ASSERT_TRUE(err.has_value());
    // The whole text is compared, so a case must break one thing only; a second mistake could put
    // a different error first.
    EXPECT_EQ(err->text(), std::string("content/scenes/Football.json: ") + c.error);
}

// Most cases shorten a list by one from its end: erase(4) leaves four colours where five are
// needed, and erase(7) leaves seven characters where eight are. The names become parts of the test
// names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, DesignerDataTest,
    ::testing::Values(
        Case{"FourSkyColours", [](json& s) { gc(s)["skyColors"].erase(4); },
             "/objects/1/components/0/skyColors: expected at least 5 colours"},
        Case{"ASkyColourThatIsNone", [](json& s) { gc(s)["skyColors"][2] = "blue"; },
             "/objects/1/components/0/skyColors/2: expected a colour (\"#rrggbb\", \"#rrggbbaa\" "
             "or [r, g, b, a])"},
        Case{"AMatchLengthInHalfSeconds", [](json& s) { gc(s)["matchTime"] = 90.5; },
             "/objects/1/components/0/matchTime: expected a whole number"},
        Case{"NoMatchLength", [](json& s) { gc(s)["matchTime"] = 0; },
             "/objects/1/components/0/matchTime: out of range (1 to 86400)"},
        Case{"OneButtonImageForTwoLayouts",
             [](json& s) { ui(s)["controlTypesButtonImg"].erase(1); },
             "/objects/2/components/0/controlTypesButtonImg: expected one image per control "
             "layout (2)"},
        Case{"SevenCharacterSlots", [](json& s) { ui(s)["characters"].erase(7); },
             "/objects/2/components/0/characters: expected at least 8 character slots"},
        Case{"ACharacterWithALeg", [](json& s) { ui(s)["characters"][3]["leg"] = "@img"; },
             "/objects/2/components/0/characters/3/leg: unknown field 'leg'"},
        Case{"ACharacterPictureOfNothing",
             [](json& s) { ui(s)["characters"][0]["head"] = "@nobody"; },
             "/objects/2/components/0/characters/0/head: no object with id 'nobody'"},
        Case{"OneLabelPicture", [](json& s) { ui(s)["otherSprites"].erase(1); },
             "/objects/2/components/0/otherSprites: expected at least 2 sprites"},
        Case{"NoSwitchIcon", [](json& s) { ui(s)["musicAndSoundImg"] = json::array(); },
             "/objects/2/components/0/musicAndSoundImg: expected at least 1 image"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// This is the control for the table above: it shows that the unchanged scene loads, so an error
// there comes from the change made by the case.
TEST(DesignerData, AValidSceneLoadsWithEveryCharacterSlotBound) {
    voxtest::TempContent content;
    content.write("scenes/index.json", R"({"scenes": ["Football"]})");
    content.write("scenes/Football.json", validScene().dump());
    auto h = content.harness();
    ASSERT_FALSE(h->loadScene("Football"));
    auto* menus = h->component<game::UIManager>("UIManager");
    ASSERT_EQ(menus->characters.size(), 8u);
    for (auto& c : menus->characters) {
        EXPECT_NE(c.body.get(), nullptr);
        // Two separate fields hold the same image because both were written as "@img".
        EXPECT_EQ(c.head.get(), c.arm1.get());
    }
    EXPECT_EQ(h->component<game::GameController>("GameController")->skyColors.size(), 5u);
}

}  // namespace
