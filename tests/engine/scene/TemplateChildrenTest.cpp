// A scene can change the children a template brings (their fields, an id to refer to them by),
// and add children of its own beside them.
#include <gtest/gtest.h>

#include "tests/support/Recorder.h"
#include "tests/support/TempContent.h"

using namespace vox;
using voxtest::Recorder;

// Builds a template with two children and a scene that uses it, then checks how the two lists of
// children are combined. An entry whose name matches a template child changes that child, and an
// entry with a new name is added. Ids given in the scene can be used by references in either
// direction.
TEST(TemplateChildrenTest, NamedEntriesChangeTheTemplatesChildrenOthersAreAdded) {
    voxtest::TempContent content;
    content.write("scenes/index.json", R"({ "scenes": ["Uses"] })");
    content.write("templates/kit.json", R"({ "format": 1, "object": { "name": "Kit", "children": [
        { "name": "Left", "position": [1, 0], "components": [ { "type": "Recorder", "label": "left" } ] },
        { "name": "Right", "components": [ { "type": "Recorder", "label": "right" } ] } ] } })");
    // The two references cross: "@other" names an object further down the file, so references can
    // be filled in only once the objects they name exist.
    content.write("scenes/Uses.json", R"({ "format": 1, "objects": [
        { "template": "kit", "children": [
            { "name": "Left", "id": "left", "components": [ { "type": "Recorder", "label": "changed", "partner": "@other" } ] },
            { "name": "Extra" } ] },
        { "id": "other", "name": "Other", "components": [ { "type": "Recorder", "partner": "@left" } ] } ] })");
    auto h = content.harness();
    ASSERT_FALSE(h->loadScene("Uses"));

    Object* kit = h->find("Kit");
    ASSERT_NE(kit, nullptr);
    // Left, Right and Extra. A fourth child would mean that the scene's Left was added beside the
    // template's one.
    EXPECT_EQ(kit->childCount(), 3u);
    Object* left = kit->findChild("Left");
    ASSERT_NE(left, nullptr);
    // The scene's Recorder entry is merged into the existing component, so there is still just
    // one.
    ASSERT_EQ(left->getAll<Recorder>().size(), 1u);
    EXPECT_EQ(left->get<Recorder>()->label, "changed");
    EXPECT_EQ(left->localPosition(), Vec3(1, 0, 0));  // what the scene does not say stays
    EXPECT_EQ(left->get<Recorder>()->partner.get(), h->find("Other"));
    EXPECT_EQ(h->find("Other")->get<Recorder>()->partner.get(), left);
    EXPECT_EQ(kit->findChild("Right")->get<Recorder>()->label, "right");
    EXPECT_NE(kit->findChild("Extra"), nullptr);
}
