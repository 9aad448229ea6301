// content/sprites.json: what the designers write is read exactly, bad input names its place, and
// every shipped sprite paints.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRaster.h"
#include "tests/support/CaseNames.h"

using namespace vox;
using nlohmann::json;

namespace {

// One faulty document and the full error text it must give: the source name passed to load, the
// path to the bad value inside the document, then the reason. The text is compared whole, so
// rewording a message in the library means changing it here.
struct BadSprites {
    const char* name;
    const char* doc;
    const char* error;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of BadSprites.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const BadSprites& c, std::ostream* os) {
    *os << c.name;
}

class SpriteErrorTest : public ::testing::TestWithParam<BadSprites> {};

// Each document must be valid JSON, since json::parse throws otherwise; the fault under test is in
// what the JSON says.
TEST_P(SpriteErrorTest, NamesTheBadValue) {
    SpriteLibrary lib;
    auto err = lib.load(json::parse(GetParam().doc), "content/sprites.json").failure();
    ASSERT_TRUE(err);
    EXPECT_EQ(err->text(), GetParam().error);
    // A failed load adds nothing, not even the good sprites that stand beside the bad one, as in
    // the case where only 'c' is at fault.
    EXPECT_EQ(lib.size(), 0u);
}

// At 100 pixels a unit, the huge case asks for 10000 pixels against a limit of 4096. The 2^32 case
// is 8192 × 1024 × 512, which would wrap to zero in 32 bits and slip under a limit checked too
// late. A scale of 9000 is accepted once, but 'c' multiplies it to 81 million, so the error names
// 'c' and not 'b'. The deep chain from s0 to sw has 33 sprites, one over the limit, and the error
// names the link in sv that leads to the last. In the cycle, the blame falls on 'b', whose part
// leads back to 'a'.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteErrorTest,
    ::testing::Values(
        BadSprites{"format", R"({"format": 2, "sprites": {}})",
                   "content/sprites.json: /format: unsupported format (expected 1)"},
        BadSprites{"no shapes", R"({"sprites": {"a": {"size": [1, 1]}}})",
                   "content/sprites.json: /sprites/a/shapes: expected a list of shapes"},
        BadSprites{
            "two kinds",
            R"({"sprites": {"a": {"shapes": [{"rect": [1, 1], "circle": 1, "fill": "#fff"}]}}})",
            "content/sprites.json: /sprites/a/shapes/0/rect: a shape has one kind (this one is "
            "already a circle)"},
        BadSprites{"bad colour",
                   R"({"sprites": {"a": {"shapes": [{"circle": 1, "fill": "red"}]}}})",
                   "content/sprites.json: /sprites/a/shapes/0/fill: expected a colour "
                   "(\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])"},
        BadSprites{"no paint", R"({"sprites": {"a": {"shapes": [{"circle": 1}]}}})",
                   "content/sprites.json: /sprites/a/shapes/0: a shape needs a fill, a gradient or "
                   "an outline"},
        BadSprites{
            "short polygon",
            R"({"sprites": {"a": {"shapes": [{"polygon": [[0, 0], [1, 1]], "fill": "#fff"}]}}})",
            "content/sprites.json: /sprites/a/shapes/0/polygon: expected a list of at least 3 "
            "points [x, y]"},
        BadSprites{"missing part", R"({"sprites": {"a": {"shapes": [{"sprite": "b"}]}}})",
                   "content/sprites.json: /sprites/a/shapes/0/sprite: no sprite 'b'"},
        BadSprites{
            "cycle",
            R"({"sprites": {"a": {"shapes": [{"sprite": "b"}]}, "b": {"shapes": [{"sprite": "a"}]}}})",
            "content/sprites.json: /sprites/b/shapes/0/sprite: sprite 'a' contains itself"},
        BadSprites{
            "huge",
            R"({"sprites": {"a": {"size": [100, 1], "shapes": [{"circle": 1, "fill": "#ffffff"}]}}})",
            "content/sprites.json: /sprites/a/size: the picture would be larger than 4096 pixels "
            "on a side; lower pixelsPerUnit"},
        BadSprites{"circle too large for any picture",
                   R"({"sprites": {"r": {"shapes": [{"circle": 77777770, "fill": "#1d1d1d"}]}}})",
                   "content/sprites.json: /sprites/r/shapes/0/circle: out of range (-100000 to "
                   "100000)"},
        BadSprites{"a picture 2^32 pixels wide",
                   R"({"sprites": {"r": {"pixelsPerUnit": 512, "shapes": [
                       {"rect": [8192, 0.001], "scale": 1024, "fill": "#ffffff"}]}}})",
                   "content/sprites.json: /sprites/r/size: the picture would be larger than 4096 "
                   "pixels on a side; lower pixelsPerUnit"},
        BadSprites{"scales that multiply past any picture",
                   R"({"sprites": {"a": {"shapes": [{"rect": [1, 1], "fill": "#ffffff"}]},
                       "b": {"size": [1, 1], "shapes": [{"sprite": "a", "scale": 9000}]},
                       "c": {"size": [1, 1], "shapes": [{"sprite": "b", "scale": 9000}]}}})",
                   "content/sprites.json: /sprites/c/shapes/0/sprite: too large or too small once "
                   "composites are flattened"},
        BadSprites{
            "composites nested too deeply",
            R"({"sprites": {"s0": {"shapes": [{"sprite": "s1"}]}, "s1": {"shapes": [{"sprite": "s2"}]},
                       "s2": {"shapes": [{"sprite": "s3"}]}, "s3": {"shapes": [{"sprite": "s4"}]},
                       "s4": {"shapes": [{"sprite": "s5"}]}, "s5": {"shapes": [{"sprite": "s6"}]},
                       "s6": {"shapes": [{"sprite": "s7"}]}, "s7": {"shapes": [{"sprite": "s8"}]},
                       "s8": {"shapes": [{"sprite": "s9"}]}, "s9": {"shapes": [{"sprite": "sa"}]},
                       "sa": {"shapes": [{"sprite": "sb"}]}, "sb": {"shapes": [{"sprite": "sc"}]},
                       "sc": {"shapes": [{"sprite": "sd"}]}, "sd": {"shapes": [{"sprite": "se"}]},
                       "se": {"shapes": [{"sprite": "sf"}]}, "sf": {"shapes": [{"sprite": "sg"}]},
                       "sg": {"shapes": [{"sprite": "sh"}]}, "sh": {"shapes": [{"sprite": "si"}]},
                       "si": {"shapes": [{"sprite": "sj"}]}, "sj": {"shapes": [{"sprite": "sk"}]},
                       "sk": {"shapes": [{"sprite": "sl"}]}, "sl": {"shapes": [{"sprite": "sm"}]},
                       "sm": {"shapes": [{"sprite": "sn"}]}, "sn": {"shapes": [{"sprite": "so"}]},
                       "so": {"shapes": [{"sprite": "sp"}]}, "sp": {"shapes": [{"sprite": "sq"}]},
                       "sq": {"shapes": [{"sprite": "sr"}]}, "sr": {"shapes": [{"sprite": "ss"}]},
                       "ss": {"shapes": [{"sprite": "st"}]}, "st": {"shapes": [{"sprite": "su"}]},
                       "su": {"shapes": [{"sprite": "sv"}]}, "sv": {"shapes": [{"sprite": "sw"}]},
                       "sw": {"shapes": [{"rect": [1, 1], "fill": "#ffffff"}]}}})",
            "content/sprites.json: /sprites/sv/shapes/0/sprite: sprites nested too deeply "
            "(more than 32 inside one another)"},
        BadSprites{
            "unknown key",
            R"({"sprites": {"a": {"shapes": [{"circle": 1, "fill": "#fff", "glow": 1}]}}})",
            "content/sprites.json: /sprites/a/shapes/0/glow: unknown key 'glow' in a shape"}),
    voxtest::ByName());

// A composite ends up as a plain list of shapes, each carrying the combined position, turn and
// scale of the parts it came through. A sprite without a size gets one centred on its origin,
// which may leave an empty side.
TEST(SpriteLibraryTest, CompositesAreFlattenedAndSizeDefaultsToTheShapes) {
    SpriteLibrary lib;
    ASSERT_FALSE(lib.load(json::parse(R"({"sprites": {
        "dot": {"shapes": [{"circle": 0.25, "at": [0.5, 0], "fill": "#ff0000"}]},
        "pair": {"shapes": [{"sprite": "dot"}, {"sprite": "dot", "rotation": 180, "scale": 2}]}}})"),
                          "s.json")
                     .failure());
    const SpriteDef* dot = lib.find("dot");
    ASSERT_TRUE(dot);
    // The circle spans x from 0.25 to 0.75. The farthest reach is doubled, giving 1.5, not the 0.5
    // that the circle alone takes up.
    EXPECT_NEAR(dot->size.x, 1.5f, 1e-5);  // reaches 0.75 from the centre on both sides
    EXPECT_NEAR(dot->size.y, 0.5f, 1e-5);
    const SpriteDef* pair = lib.find("pair");
    // Each use of 'dot' brings its one shape, in the order written.
    ASSERT_EQ(pair->shapes.size(), 2u);
    // The inner position (0.5, 0) is doubled to (1, 0) by the part's scale, then turned by 180
    // degrees to (-1, 0).
    EXPECT_NEAR(pair->shapes[1].at.x, -1.0f, 1e-5);
    EXPECT_NEAR(pair->shapes[1].scale, 2.0f, 1e-5);
}

TEST(SpriteLibraryTest, RasterisedShapesHaveFillOutlineAndSmoothEdges) {
    SpriteLibrary lib;
    ASSERT_FALSE(lib.load(json::parse(R"({"sprites": {"ring": {"size": [1, 1], "shapes": [
        {"circle": 0.5, "fill": "#00ff00", "outline": "#0000ff", "outlineWidth": 0.1}]}}})"),
                          "s.json")
                     .failure());
    const Pixels* px = lib.pixels("ring");
    ASSERT_TRUE(px);
    ASSERT_EQ(px->width, 100);
    // Gives the four bytes of a pixel: red, green, blue, alpha. Rows follow one another without
    // padding. Nothing checks the range, so x and y must lie inside the picture.
    auto rgba = [&](int x, int y) { return &px->rgba[size_t(y * px->width + x) * 4]; };
    EXPECT_EQ(rgba(50, 50)[1], 255);  // green inside
    EXPECT_EQ(rgba(50, 50)[3], 255);
    // The circle's edge is 50 pixels from the centre and the outline is 10 wide. Row 4 is about
    // 45.5 pixels from the centre, close enough to the edge to be outline and not fill.
    EXPECT_EQ(rgba(50, 4)[2], 255);  // blue in the outline band
    EXPECT_EQ(rgba(1, 1)[3], 0);     // clear outside the circle
    int soft = 0;                    // the edge is anti-aliased, not stair-stepped
    // Row 15 crosses the rim on the left and on the right. One partly covered pixel at each
    // crossing makes the two asked for; a hard edge would give none.
    for (int x = 0; x < 100; ++x)
        if (rgba(x, 15)[3] > 0 && rgba(x, 15)[3] < 255) ++soft;
    EXPECT_GE(soft, 2);
    // The same address, not just equal bytes: the second request gets the picture that is already
    // kept.
    EXPECT_EQ(lib.pixels("ring"), px);  // rasterised once
}

TEST(SpriteLibraryTest, EveryShippedSpritePaints) {
    SpriteLibrary lib;
    auto err = lib.loadFile(std::string(VOX_CONTENT_DIR) + "/sprites.json", "content/sprites.json")
                   .failure();
    ASSERT_FALSE(err) << err->text();
    // The loop further down checks only sprites that are in the file, so it would not notice one
    // that was removed. These names are required outright.
    for (const char* needed :
         {"hero", "ground_grass", "coin", "gem", "spike", "water", "cloud", "button", "panel",
          "field", "slider_track", "slider_fill", "slider_knob", "icon_play"})
        EXPECT_TRUE(lib.has(needed)) << needed;
    for (const std::string& name : lib.names()) {
        const Pixels* px = lib.pixels(name);
        ASSERT_TRUE(px) << name;
        size_t opaque = 0;
        // Alpha is every fourth byte, starting at 3. Any alpha above zero counts, so faint pixels
        // count too.
        for (size_t i = 3; i < px->rgba.size(); i += 4) opaque += px->rgba[i] > 0;
        // More than one pixel in twenty must be painted. A 100 × 100 picture has 40000 bytes, so
        // at least 501 of its pixels need some alpha.
        EXPECT_GT(opaque, px->rgba.size() / 4 / 20) << name << " is almost empty";
    }
}

TEST(SpriteLibraryTest, APicturePaintedBandByBandIsThePicturePaintedWhole) {
    // Shapes that start, end and overlap inside bands and across their edges; a picture of a
    // height no band size divides.
    SpriteLibrary lib;
    // The translucent fills matter: a row blended twice, skipped, or blended in another order at a
    // band's edge would come out with different bytes.
    ASSERT_FALSE(lib.load(json::parse(R"({"sprites": {"tall": {"size": [1.3, 2.17], "shapes": [
        {"rect": [1.3, 2.17], "gradient": ["#20408080", "#e0c020ff"]},
        {"circle": 0.4, "at": [0.1, 0.5], "fill": "#ff000080", "outline": "#00ff00"},
        {"roundrect": [0.9, 0.3], "at": [0, -0.6], "rotation": 20, "fill": "#ffffffc0"},
        {"line": [[-0.6, -1], [0.5, 1]], "width": 0.04, "color": "#000000"}]}}})"),
                          "s.json")
                     .failure());
    const SpriteDef& def = *lib.find("tall");
    // With a band as high as the picture there is just one band, and this is the reference for the
    // others.
    const Pixels whole = rasteriseSprite(def, def.pixelHeight());
    // One row a band puts an edge between all rows. The picture is about 217 rows high, so 64
    // gives three full bands and a shorter last one. Zero is also accepted and must give the full
    // picture, not an empty one.
    for (int rows : {1, 7, 64, 0}) {
        Pixels banded = rasteriseSprite(def, rows);
        ASSERT_EQ(banded.width, whole.width);
        ASSERT_EQ(banded.height, whole.height);
        EXPECT_TRUE(banded.rgba == whole.rgba) << rows << " rows a band";
    }
}

// Only 'ahead' is told to prepare its pictures. 'onUse' makes each one when pixels() first asks
// for it, so it shows what the prepared ones must equal.
TEST(SpriteLibraryTest, PicturesMadeAheadAreThePicturesMadeOnFirstUse) {
    SpriteLibrary ahead, onUse;
    std::string file = std::string(VOX_CONTENT_DIR) + "/sprites.json";
    ASSERT_FALSE(ahead.loadFile(file, "content/sprites.json").failure());
    ASSERT_FALSE(onUse.loadFile(file, "content/sprites.json").failure());
    ahead.prepareAll();
    // This pointer is taken before waitPrepared, while the preparation may still be running. It is
    // kept to be compared at the end.
    const Pixels* first = ahead.pixels("sky");  // asked for at once: made, being made or not begun
    // From here on the preparation has finished, so the loop compares its results and does not
    // race with it.
    ahead.waitPrepared();
    for (const std::string& name : ahead.names()) {
        // Both libraries read the same file, so the names of one serve for both. The null check
        // comes first because the next line reads through both pointers.
        const Pixels *a = ahead.pixels(name), *b = onUse.pixels(name);
        ASSERT_TRUE(a && b) << name;
        EXPECT_TRUE(a->width == b->width && a->height == b->height && a->rgba == b->rgba) << name;
    }
    // The picture handed out early must still be the one the library holds. If the preparation put
    // another in its place, callers that kept the first pointer would be left with a stale one.
    EXPECT_EQ(ahead.pixels("sky"), first);
}

}  // namespace
