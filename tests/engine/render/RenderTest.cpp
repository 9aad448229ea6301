// The headless renderer draws what a player would see: sprites where the camera puts them, in
// their order, tinted and flipped; text where a label stands; the camera's bands and view test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/OffscreenCanvas.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/InputDriver.h"
#include "engine/ui/Text.h"

using namespace vox;
using namespace vox::testing;

namespace {

// A content folder with plain-coloured sprites, so a pixel tells which sprite is on top.
std::string writeContent(const std::string& scene) {
    namespace fs = std::filesystem;
    // Whoever calls this owns the folder and must remove it once the engine reading it is gone.
    // Each file is written by a temporary stream, which closes at the end of its own statement, so
    // the content is complete on disk before a Harness opens it.
    std::string dir = makeTempFolder("voxarcade-render");
    fs::create_directories(dir + "/scenes");
    std::ofstream(dir + "/settings.json") << R"({"layers": ["Default"]})";
    std::ofstream(dir + "/scenes/index.json") << R"({"scenes": ["Pixels"]})";
    std::ofstream(dir + "/sprites.json") << R"({"format": 1, "sprites": {
        "red": {"size": [1, 1], "shapes": [{"rect": [1, 1], "fill": "#ff0000"}]},
        "blue": {"size": [1, 1], "shapes": [{"rect": [1, 1], "fill": "#0000ff"}]},
        "half": {"size": [2, 1], "shapes": [{"rect": [1, 1], "at": [-0.5, 0], "fill": "#00ff00"}]},
        "dot": {"size": [1, 1], "pivot": [0, 0], "shapes": [{"circle": 0.5, "fill": "#ffffff"}]}}})";
    std::ofstream(dir + "/scenes/Pixels.json") << scene;
    return dir;
}

// The camera shows 10 units of height on a 1080-pixel canvas, so one unit is 108 pixels and the
// origin is at pixel (960, 540). Red covers x from -0.5 to 0.5 and blue from 0 to 1, so they
// overlap from 0 to 0.5. Half is two units wide but painted only on its left: green from -5 to -4,
// clear from -4 to -3.
const char* kScene = R"({"format": 1, "objects": [
    {"name": "Cam", "position": [0, 0, -10], "camera": {"size": 5, "background": "#000000"}},
    {"name": "Red", "position": [0, 0], "sprite": {"sprite": "red", "sortingOrder": 1}},
    {"name": "Blue", "position": [0.5, 0], "sprite": {"sprite": "blue", "sortingOrder": 0}},
    {"name": "Half", "position": [-4, 2], "sprite": {"sprite": "half"}},
    {"name": "Label", "rect": {"anchor": [0.5, 0], "pivot": [0.5, 0], "size": [600, 120]},
     "text": {"text": "Привет, мир", "fontSize": 64, "color": "#ffffff"}}
]})";

struct RenderTest : ::testing::Test {
    std::string dir = writeContent(kScene);
    std::unique_ptr<Harness> h;
    void SetUp() override {
        HarnessOptions o;
        o.contentDir = dir;
        h = std::make_unique<Harness>(o);
        // loadScene gives back an error when it fails, so a false result is the good one.
        ASSERT_FALSE(h->loadScene("Pixels"));
        h->step();
    }
    void TearDown() override {
        // The engine is taken down first, while the content folder it was given still exists.
        h.reset();
        std::filesystem::remove_all(dir);
    }
    // Draws a whole new frame on every call, so a change made on the line before is already in the
    // pixel returned. The canvas position is cut to whole pixels: world x 0.8 is 960 + 86.4, read
    // at column 1046.
    Rgba8 at(Vec2 world) {
        Vec2 c = Camera::main(h->world())->worldToCanvas(world);
        return renderFrame(*h).pixel(int(c.x), int(c.y));
    }
};

constexpr Rgba8 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255},
    kBlack{0, 0, 0, 255};

TEST_F(RenderTest, TheSpritesColourIsAtItsCentreAndTheHigherOrderIsOnTop) {
    EXPECT_EQ(at({0, 0}), kRed);
    EXPECT_EQ(at({0.8f, 0}), kBlue);  // the part of blue that red does not cover
    EXPECT_EQ(at({3, -3}), kBlack);   // the camera's background
    // Blue's 2 now beats red's 1. The point checked next lies in the overlap, where red was on top
    // before.
    h->component<SpriteRenderer>("Blue")->setSortingOrder(2);
    EXPECT_EQ(at({0.2f, 0}), kBlue);
}

TEST_F(RenderTest, TintFlipAndTurningOff) {
    auto* half = h->component<SpriteRenderer>("Half");
    EXPECT_EQ(at({-4.5f, 2}), kGreen);
    EXPECT_EQ(at({-3.5f, 2}), kBlack);
    // The flip mirrors the picture about the object's own position, x = -4, so the green unit
    // moves from the left of it to the right.
    half->setFlipX(true);
    EXPECT_EQ(at({-3.5f, 2}), kGreen);
    EXPECT_EQ(at({-4.5f, 2}), kBlack);
    half->setFlipX(false);
    // Positive angles turn counter-clockwise: the green centre at (-0.5, 0) goes to (0, -0.5), so
    // green covers y from 1 to 2. The flip has to be undone first, or green would end up on top.
    half->object().setRotation(90);  // the green left half turns to the bottom
    EXPECT_EQ(at({-4, 1.6f}), kGreen);
    EXPECT_EQ(at({-4, 2.4f}), kBlack);
    half->object().setRotation(0);
    // Half of 255 from each sprite is 127.5, and the tolerance of 2 leaves room for rounding
    // either way.
    h->component<SpriteRenderer>("Red")->setColor({1, 1, 1, 0.5f});
    Rgba8 mixed = at({0.2f, 0});  // half-transparent red over blue
    EXPECT_NEAR(mixed.r, 128, 2);
    EXPECT_NEAR(mixed.b, 127, 2);
    // Two ways to take a sprite out of the frame are tried in turn: switching off the component,
    // then the whole object. Each must uncover what was behind.
    h->component<SpriteRenderer>("Red")->setEnabled(false);
    EXPECT_EQ(at({0.2f, 0}), kBlue);
    h->find("Blue")->setActive(false);
    EXPECT_EQ(at({0.2f, 0}), kBlack);
}

// What particles draw through: round dots in world units, sorted with the sprites.
struct Dots : Renderable {
    int order = 0;
    // The order is read anew each time the list is collected, so setting the field is enough to
    // move the dot in the next frame.
    void collect(DrawList& list) override {
        list.circle(object().position().xy(), 0, 0.3f, {0, 1, 0, 1}, order);
    }
};

TEST_F(RenderTest, CirclesSortWithSprites) {
    Object* o = h->world().create("Dots");
    o->setPosition({0, 0});
    auto* dots = o->add<Dots>();
    EXPECT_EQ(at({0, 0}), kRed);  // order 0 is under red's 1
    // Above red, the dot of radius 0.3 hides only red's middle. At x = 0.4 the point is outside
    // the dot but still inside red's half width of 0.5.
    dots->order = 2;
    EXPECT_EQ(at({0, 0}), kGreen);
    EXPECT_EQ(at({0.4f, 0}), kRed);
}

TEST_F(RenderTest, TextPixelsStandWhereTheLabelIs) {
    OffscreenCanvas& c = renderFrame(*h);
    // Counts nearly white pixels. Asking for both red and green keeps the pure red, green and blue
    // sprites out of the count.
    auto lit = [&](Rect r) {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.h); ++y)
            for (int x = int(r.x); x < int(r.x + r.w); ++x)
                if (c.pixel(x, y).r > 200 && c.pixel(x, y).g > 200) ++n;
        return n;
    };
    Rect label = h->component<Text>("Label")->rect();
    EXPECT_GT(lit(label), 500);
    EXPECT_EQ(lit({label.x, label.y + 300, label.w, label.h}), 0);
    // The counter still reads through the canvas reference taken at the start, so this relies on
    // renderFrame drawing into that same canvas each time.
    h->component<Text>("Label")->setText("");
    renderFrame(*h);
    EXPECT_EQ(lit(label), 0);
}

TEST_F(RenderTest, AFittedLabelShrinksALongTextIntoItsRectangle) {
    Text* label = h->component<Text>("Label");
    label->setText("ЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩ");  // sixteen of the widest letters, far over 600 px
    label->setBold(true);
    Rect r = label->rect();
    // Looks only at the label's own rows, left and right of its rectangle. Testing red alone is
    // enough there, since the sprites stand far above these rows.
    auto litBeside = [&] {
        OffscreenCanvas& c = renderFrame(*h);
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.h); ++y)
            for (int x = 0; x < kCanvasWidth; ++x)
                if ((x < int(r.x) || x >= int(r.x + r.w)) && c.pixel(x, y).r > 200) ++n;
        return n;
    };
    EXPECT_GT(litBeside(), 0);  // unfitted, it runs over both sides
    label->setFit(true);
    EXPECT_EQ(litBeside(), 0);
    label->setText("Привет");  // a text that fits keeps its size
    OffscreenCanvas& c = renderFrame(*h);
    int top = 0;
    // Canvas y grows upwards, so the largest lit row is the top of the letters. It must be more
    // than 38.4 rows above the rectangle's bottom.
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
        for (int x = int(r.x); x < int(r.x + r.w); ++x)
            if (c.pixel(x, y).r > 200) top = std::max(top, y);
    EXPECT_GT(top - int(r.y), 64 * 0.6);  // capitals of a 64 px font, not a shrunk one
}

TEST_F(RenderTest, AnAspectNarrowerThanTheCanvasLeavesBandsAndNarrowsTheView) {
    Camera* cam = Camera::main(h->world());
    Rect wide = cam->viewBounds();
    EXPECT_NEAR(wide.w, 10 * 16.0f / 9.0f, 1e-3);
    // The height of 10 units stays and the width becomes 10 × 1.6 = 16. On the canvas that is 1080
    // × 1.6 = 1728 pixels, which leaves a band of 96 on either side: column 20 is in the band,
    // column 200 in the view.
    cam->setAspect(1.6f);
    EXPECT_NEAR(cam->viewBounds().w, 16, 1e-3);
    EXPECT_NEAR(cam->viewport().w, 1728, 1e-2);
    cam->setBackground({0, 0, 1, 1});
    OffscreenCanvas& c = renderFrame(*h);
    EXPECT_EQ(c.pixel(20, 540), kBlack);  // the band
    EXPECT_EQ(c.pixel(200, 100), kBlue);  // the view's background
    for (Vec2 w : {Vec2{-7.9f, 4.9f}, Vec2{3.3f, -1.7f}}) {
        Vec2 back = cam->canvasToWorld(cam->worldToCanvas(w));
        EXPECT_NEAR(back.x, w.x, 1e-4);
        EXPECT_NEAR(back.y, w.y, 1e-4);
    }
}

struct ViewCase {
    Vec2 position;
    float scale;
    bool visible;
};

// Half the view is 8.89 by 5 units. At x = 9.3 red's near edge is at 8.8, just inside; at 9.5 it
// is at 9.0, outside. At y = -5.6 its top is at -5.1, out of view, but three times as large it
// reaches -4.1 and is seen.
TEST_F(RenderTest, BoundsAndTheCameraViewTest) {
    auto* red = h->component<SpriteRenderer>("Red");
    Object& o = red->object();
    // The view is 17.78 × 10 units around the origin; red is a unit square.
    for (ViewCase c : {ViewCase{{0, 0}, 1, true}, ViewCase{{9.3f, 0}, 1, true},
                       ViewCase{{9.5f, 0}, 1, false}, ViewCase{{0, -5.6f}, 1, false},
                       ViewCase{{0, -5.6f}, 3, true}, ViewCase{{20, 20}, 1, false}}) {
        o.setPosition(c.position);
        o.setLocalScale({c.scale, c.scale, 1});
        EXPECT_EQ(red->isVisible(), c.visible)
            << c.position.x << ", " << c.position.y << " × " << c.scale;
    }
    o.setPosition({1, 1});
    o.setLocalScale({2, 1, 1});
    // The scale is applied before the turn: 2 wide by 1 high becomes a box 1 wide and 2 high.
    o.setRotation(90);
    Rect b = red->bounds();
    EXPECT_NEAR(b.w, 1, 1e-4);
    EXPECT_NEAR(b.h, 2, 1e-4);
    // Turned off, it is not drawn, but the view test still says whether it would be seen.
    red->setEnabled(false);
    EXPECT_FALSE(red->isVisible());
    EXPECT_TRUE(red->inView());
}

TEST_F(RenderTest, AScreenshotIsAPngOfTheCanvas) {
    std::string file = dir + "/shot.png";
    ASSERT_TRUE(h->engine().module<RenderModule>()->saveScreenshot(file));
    std::ifstream in(file, std::ios::binary);
    char magic[8] = {};
    in.read(magic, 8);
    // A PNG begins with one byte that is not a letter, then the three letters compared here.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
    // The missing folder is not created: the call returns false and logs an error.
    EXPECT_FALSE(
        h->engine().module<RenderModule>()->saveScreenshot(dir + "/no/such/folder/shot.png"));
    EXPECT_TRUE(h->logged("could not write the screenshot", LogLevel::Error));
}

TEST(RenderModuleTest, AnUnknownSpriteIsSaidOnceAndDrawsNothing) {
    std::string dir = writeContent(R"({"format": 1, "objects": [
        {"name": "Cam", "position": [0, 0, -10], "camera": {"background": "#000000"}},
        {"name": "Ghost", "sprite": "no_such_sprite"}]})");
    {
        HarnessOptions o;
        o.contentDir = dir;
        // The harness lives in an inner block so that it is gone before the folder is removed.
        Harness h(o);
        ASSERT_FALSE(h.loadScene("Pixels"));
        EXPECT_TRUE(h.logged("unknown sprite 'no_such_sprite' on Ghost", LogLevel::Warning));
        EXPECT_EQ(renderFrame(h).pixel(960, 540), kBlack);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
