// Where widgets land on the canvas: anchors, pivots, stretching and the parent's rectangle; and
// the characters text fields count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Utf8.h"

using namespace vox;

namespace {

// Places objects with UiRect::place and compares the rectangles, then loads a named choice from
// scene files and runs the utf8 helpers on Cyrillic and broken text. A row of this table goes
// through setAnchors, setPivot and setSize, while its position is set on the object itself. The
// expected rectangle is x, y, width and height on a 1920 × 1080 canvas, with y growing upwards.
// The tests share no state.
struct PlaceCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, size, position;
    Rect expected;
};

TEST(LayoutTest, AnchorsPivotsAndStretch) {
    vox::testing::Harness h;
    World& w = h.world();
    for (const PlaceCase& c : {
             PlaceCase{"centre",
                       {0.5f, 0.5f},
                       {0.5f, 0.5f},
                       {0.5f, 0.5f},
                       {200, 100},
                       {0, 0},
                       {860, 490, 200, 100}},
             PlaceCase{"top right",
                       {1, 1},
                       {1, 1},
                       {1, 1},
                       {200, 100},
                       {-20, -10},
                       {1700, 970, 200, 100}},
             PlaceCase{"bottom left", {0, 0}, {0, 0}, {0, 0}, {50, 50}, {10, 10}, {10, 10, 50, 50}},
             PlaceCase{"full width bar",
                       {0, 1},
                       {1, 1},
                       {0.5f, 1},
                       {-40, 80},
                       {0, 0},
                       {20, 1000, 1880, 80}},
             PlaceCase{"fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1920, 1080}},
         }) {
        Object* o = w.create(c.name);
        auto* r = o->add<UiRect>();
        r->setAnchors(c.anchorMin, c.anchorMax);
        r->setPivot(c.pivot);
        r->setSize(c.size);
        o->setLocalPosition(c.position);
        // Size is added to the span between the anchors, so the full width bar is 1920 - 40 = 1880
        // wide; its pivot at half the width then puts the left edge at 960 - 940 = 20.
        EXPECT_EQ(UiRect::place(*o).rect, c.expected) << c.name;
    }
    // A child sits in its parent's rectangle; one without a rectangle fills its parent.
    Object* parent = w.create("Parent");
    // Anchors and pivot keep their defaults, which centre it: 960 - 200 = 760 and 540 - 100 = 440.
    parent->add<UiRect>()->setSize({400, 200});
    Object* child = w.create("Child", parent);
    auto* cr = child->add<UiRect>();
    cr->setAnchors({0, 0}, {0, 0});
    cr->setPivot({0, 0});
    cr->setSize({10, 10});
    EXPECT_EQ(UiRect::place(*child).rect, (Rect{760, 440, 10, 10}));
    Object* filler = w.create("Filler", parent);
    EXPECT_EQ(UiRect::place(*filler).rect, (Rect{760, 440, 400, 200}));
    // The scale shrinks the rectangle about its pivot: the centre stays at 960, 540 while the left
    // edge moves from 760 to 860.
    parent->setLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(UiRect::place(*parent).rect, (Rect{860, 490, 200, 100}));
}

TEST(LayoutTest, AChoiceFieldTakesOneOfItsNames) {
    namespace fs = std::filesystem;
    std::string dir = vox::testing::makeTempFolder("voxarcade-choice");
    fs::create_directories(dir + "/scenes");
    std::ofstream(dir + "/scenes/index.json") << R"({"scenes": ["Good", "Bad"]})";
    std::ofstream(dir + "/scenes/Good.json")
        << R"({"format": 1, "objects": [{"name": "L", "text": {"text": "a", "align": "top-right"}}]})";
    std::ofstream(dir + "/scenes/Bad.json")
        << R"({"format": 1, "objects": [{"name": "L", "text": {"text": "a", "align": "middle"}}]})";
    {
        // The harness lives in this inner block so that it is gone before its content folder is
        // deleted.
        vox::testing::HarnessOptions o;
        o.contentDir = dir;
        vox::testing::Harness h(o);
        ASSERT_FALSE(h.loadScene("Good"));
        EXPECT_EQ(h.component<Text>("L")->align(), Text::Align::TopRight);
        std::string shown;
        // The field reads back as JSON text, which is why the quotes are part of the expected
        // value.
        ASSERT_TRUE(readFieldText(*h.component<Text>("L"), "align", shown));
        EXPECT_EQ(shown, "\"top-right\"");
        auto err = h.loadScene("Bad");
        ASSERT_TRUE(err);
        EXPECT_EQ(err->pointer, "/objects/0/text/align");
        EXPECT_EQ(
            err->message,
            "expected one of: top-left, top, top-right, left, center, right, bottom-left, bottom, "
            "bottom-right");
    }
    fs::remove_all(dir);
}

TEST(Utf8Test, CountsAndCutsByCharacters) {
    EXPECT_EQ(utf8::length("Крумпо"), 6u);
    // A byte that is not valid UTF-8 counts as one character.
    EXPECT_EQ(utf8::length("a\xffz"), 3u);
    EXPECT_EQ(utf8::prefix("Привет", 3), "При");
    // The offset is in bytes: Ё takes two, so the second character starts at byte 2.
    EXPECT_EQ(utf8::offset("Ёж", 1), 2u);
    EXPECT_EQ(utf8::cleanTyped("ok\tго\r\n\xc0\xaf!"), "okго!");  // overlong '/' and controls go
}

}  // namespace
