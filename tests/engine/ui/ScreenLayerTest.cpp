// A screen popping in (scaled as a whole) is drawn through one layer: its widgets are laid out
// and drawn at their own size, the layer is what is scaled, and the frame at rest is the same
// as drawing the screen directly.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/OffscreenCanvas.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRaster.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widget.h"
#include "tests/engine/render/PixelCompare.h"

using namespace vox;

namespace {

// Notes the rectangle it is drawn in, frame by frame.
struct DrawnAt : Widget {
    std::vector<Rect>* log = nullptr;
    void draw(Painter&, const Rect& r) override {
        if (log) log->push_back(r);
    }
};

struct ScreenLayerTest : ::testing::Test {
    vox::testing::Harness h;
    Object* window = nullptr;
    std::vector<Rect> drawn;
    std::map<const Object*, Rect> rest;  // each card where it lies at rest

    // A dimmed screen over the canvas, and in it a sliced window of cards, each a picture, a
    // label and a note of where it is drawn.
    void SetUp() override {
        World& w = h.world();
        Object* screen = w.create("Screen");
        auto* sr = screen->add<UiRect>();
        sr->setAnchors({0, 0}, {1, 1});
        sr->setSize({0, 0});
        screen->add<Image>()->setColor({0.05f, 0.1f, 0.16f, 0.95f});
        window = w.create("Window", screen);
        window->add<UiRect>()->setSize({1200, 700});
        window->add<Image>()->setSprite("panel");
        for (int i = 0; i < 10; ++i) {
            Object* card = w.create("Card" + std::to_string(i), window);
            auto* r = card->add<UiRect>();
            r->setSize({200, 260});
            card->setLocalPosition(Vec3{float(i % 5) * 220 - 440, i < 5 ? 150.0f : -150.0f, 0});
            auto* img = card->add<Image>();
            img->setSprite("panel");
            img->setColor({0.85f, 0.93f, 1, 1});
            card->add<DrawnAt>()->log = &drawn;
            Object* label = w.create("Label", card);
            label->add<UiRect>()->setSize({180, 60});
            auto* t = label->add<Text>();
            t->setText("Карточка " + std::to_string(i + 1));
            t->setFontSize(30);
            rest[card] = UiRect::place(*card).rect;
        }
        h.step();
    }
    RenderModule& render() { return *h.engine().module<RenderModule>(); }
};

TEST_F(ScreenLayerTest, APoppingScreenIsDrawnAtItsOwnSizeThroughOneLayer) {
    OffscreenCanvas quick(render().sprites(), render().fonts());
    OffscreenCanvas plain(render().sprites(), render().fonts());
    plain.painter().setShortcuts(false);
    for (float scale : {0.86f, 0.9f, 0.95f, 0.99f}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        window->setLocalScale({scale, scale, 1});
        drawn.clear();
        const uint64_t layers = quick.painter().layerDraws();
        render().drawFrame(quick.painter());
        // Every card at the size and place it has at rest, once; the window through one layer.
        ASSERT_EQ(drawn.size(), rest.size());
        for (const Rect& r : drawn) {
            bool atRest = false;
            for (const auto& [card, at] : rest) atRest = atRest || r == at;
            EXPECT_TRUE(atRest) << r.x << ", " << r.y << " " << r.w << " × " << r.h;
        }
        EXPECT_EQ(quick.painter().layerDraws(), layers + 1);
        // The layer is shown scaled: a point inside the window at rest but outside it scaled
        // shows the dimmed canvas, one inside both the window.
        const Rect whole = UiRect::place(*window).rect;
        EXPECT_LT(whole.w, 1200 * scale + 1);
        const Rgba8 outside = quick.pixel(int(whole.x) - 4, int(whole.y + whole.h / 2));
        const Rgba8 inside = quick.pixel(int(whole.x) + 40, int(whole.y + whole.h / 2));
        EXPECT_LT(int(outside.r) + outside.g + outside.b, 200);
        EXPECT_GT(int(inside.r) + inside.g + inside.b, 600);
        // The plain way shows the same pixels.
        render().drawFrame(plain.painter());
        ASSERT_TRUE(voxtest::samePixels(quick.pixels(), plain.pixels()));
    }
    // At rest: no layer, and the very pixels of a canvas that never drew one.
    window->setLocalScale({1, 1, 1});
    const uint64_t layers = quick.painter().layerDraws();
    render().drawFrame(quick.painter());
    EXPECT_EQ(quick.painter().layerDraws(), layers);
    OffscreenCanvas fresh(render().sprites(), render().fonts());
    render().drawFrame(fresh.painter());
    EXPECT_TRUE(voxtest::samePixels(quick.pixels(), fresh.pixels()));
}

TEST_F(ScreenLayerTest, AScreenOfAFewWidgetsIsDrawnScaledAsItIs) {
    for (int i = 3; i < 10; ++i) h.world().destroy(h.world().find("Card" + std::to_string(i)));
    h.step();
    window->setLocalScale({0.9f, 0.9f, 1});
    OffscreenCanvas quick(render().sprites(), render().fonts());
    drawn.clear();
    render().drawFrame(quick.painter());
    EXPECT_EQ(quick.painter().layerDraws(), 0u);
    ASSERT_EQ(drawn.size(), 3u);
    for (const Rect& r : drawn) EXPECT_NEAR(r.w, 200 * 0.9f, 0.01f);
}

}  // namespace
