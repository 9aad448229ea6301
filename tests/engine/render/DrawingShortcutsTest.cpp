// The painter's shortcuts (a frame drawn only where it changed, opaque pictures without
// blending, stretched pictures stretched once) give the very pixels of the plain way, frame
// after frame, while pictures move, change size and tint, turn, flip, come and go, and a clip
// moves over them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/render/OffscreenCanvas.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/testing/Harness.h"
#include "tests/engine/render/PixelCompare.h"

using namespace vox;

namespace {

// Draws one random scene with two painters, one with shortcuts and one without, and compares the
// canvases after each frame. Play holds a list of these actors in drawing order; change() alters
// some of them, the clip or the background between frames, and draw() replays the list into
// whichever painter it gets. Random numbers are taken in the constructor and in change(), not in
// draw(), so both painters receive the same calls in a frame.
struct Actor {
    enum Kind { Sprite, Text, Fill, Circle } kind = Sprite;
    std::string name;  // sprite, or text
    Rect box;
    SpriteStyle style;
    bool clipped = false;
    bool shown = true;
};

struct Play {
    // The fixed seed lets the same build repeat the same play, so a failing frame can be reached
    // again.
    std::mt19937 rng{20251224};
    std::vector<Actor> actors;
    Rect clip{300, 200, 900, 600};
    Color background{0.1f, 0.3f, 0.6f, 1};

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    bool chance(float p) { return uniform(0, 1) < p; }

    Play() {
        // Pictures of every kind the game shows: an opaque background bigger than the canvas,
        // tiles, panels in nine slices, round things, a hill, text, fills and dots.
        const char* sprites[] = {"sky",   "ground_grass", "panel",     "panel_dark", "button",
                                 "hero",  "coin",         "hill",      "cloud",      "gem",
                                 "field", "slider_track", "mode_jump", "jump_block", "water"};
        actors.push_back({Actor::Sprite, "sky", {-60, -40, 2100, 1200}, {}});
        for (int i = 0; i < 28; ++i) {
            Actor a;
            a.kind = i % 7 == 5 ? Actor::Text : i % 7 == 6 ? Actor::Fill : Actor::Sprite;
            // Circle is decided last and overrides the kind above: 26 is Text by 26 % 7 == 5 but
            // becomes a Circle by 26 % 9 == 8. The name is chosen after this, from the final kind.
            if (i % 9 == 8) a.kind = Actor::Circle;
            a.name = a.kind == Actor::Text ? "Очки " + std::to_string(i) : sprites[i % 15];
            a.box = {uniform(-100, 1800), uniform(-100, 1000), uniform(40, 500), uniform(40, 300)};
            a.style.sliced = i % 3 == 0;
            a.style.tint = i % 4 == 0 ? Color{1, 1, 1, 1} : Color{uniform(0.5f, 1), 1, 1, 1};
            a.clipped = i % 5 == 0;
            actors.push_back(a);
        }
        // Stretched pictures across the clip's edges: a cut stretched copy samples elsewhere.
        for (const char* name : {"mode_jump", "hero", "coin", "panel"}) {
            Actor a;
            a.name = name;
            // The list grows with each push, from 29, so the boxes alternate: mode_jump and coin
            // cross the clip's left and lower edges (x 182.7 to 716.4 around 300), hero and panel
            // its right and upper ones.
            a.box = actors.size() % 2
                        ? Rect{clip.x - 117.3f, clip.y + clip.h - 80.6f, 533.7f, 390.2f}
                        : Rect{clip.x + clip.w - 200.2f, clip.y - 150.6f, 433.7f, 290.2f};
            a.clipped = true;
            actors.push_back(a);
        }
    }

    void change() {
        // Index 0 is the sky; starting at 1 keeps it whole and first in the drawing order, under
        // the rest. The swap below skips it too.
        for (size_t i = 1; i < actors.size(); ++i) {
            Actor& a = actors[i];
            if (chance(0.15f)) a.box.x += std::round(uniform(-30, 30)) + (chance(0.3f) ? 0.4f : 0);
            if (chance(0.1f)) a.box.y += uniform(-20, 20);
            if (chance(0.08f)) a.box.w = std::max(10.0f, a.box.w + uniform(-40, 40));
            // Half of these changes set an alpha of exactly 1, so an actor can go back and forth
            // between see-through and opaque.
            if (chance(0.05f)) a.style.tint.a = chance(0.5f) ? 1.0f : uniform(0.3f, 1);
            if (chance(0.05f)) a.style.tint.r = uniform(0.4f, 1);
            if (chance(0.04f)) a.style.rotation = chance(0.5f) ? 0 : uniform(-40, 40);
            if (chance(0.04f)) a.style.flipX = !a.style.flipX;
            if (chance(0.03f)) a.shown = !a.shown;
            if (chance(0.03f) && a.kind == Actor::Text)
                a.name = "Очки " + std::to_string(rng() % 100);
            if (chance(0.02f))
                a.style.fill = chance(0.5f) ? FillMethod::None : FillMethod::Horizontal;
            a.style.fillAmount = uniform(0.2f, 1);
        }
        size_t n = actors.size() - 1;
        if (chance(0.05f)) std::swap(actors[1 + rng() % n], actors[1 + rng() % n]);
        if (chance(0.1f)) clip.x += uniform(-50, 50);
        if (chance(0.02f)) background.g = uniform(0, 1);
    }

    void draw(Painter& p) {
        p.beginFrame(background);
        for (const Actor& a : actors) {
            if (!a.shown) continue;
            // Set for each shown actor, with null for the unclipped, so that a clip does not carry
            // over from the actor before.
            p.setClip(a.clipped ? &clip : nullptr);
            switch (a.kind) {
                case Actor::Sprite:
                    p.drawSprite(a.name, a.box, a.style);
                    break;
                case Actor::Text: {
                    TextStyle t;
                    t.size = a.box.h * 0.31f;
                    t.color = a.style.tint;
                    t.shadow = Color{0, 0, 0, 0.5f};
                    p.drawText(a.name, t, a.box, a.style.rotation);
                    break;
                }
                case Actor::Fill:
                    p.fillRect(a.box, a.style.tint * Color{0.3f, 0.8f, 0.2f, 1});
                    break;
                case Actor::Circle:
                    p.drawCircle(a.box.center(), a.box.h * 0.5f, a.style.tint);
                    break;
            }
        }
        p.setClip(nullptr);
        p.endFrame();
    }
};

TEST(DrawingShortcutsTest, FrameAfterFrameThePixelsOfThePlainWay) {
    vox::testing::Harness h;
    auto& render = *h.engine().module<RenderModule>();
    OffscreenCanvas quick(render.sprites(), render.fonts()),
        plain(render.sprites(), render.fonts());
    ASSERT_TRUE(quick.valid() && plain.valid());
    plain.painter().setShortcuts(false);
    Play play;
    uint64_t quickPixels = 0, plainPixels = 0;
    for (int frame = 0; frame < 80; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (frame > 0) play.change();
        // Nine actors, indices 3 to 11, vanish at once halfway through: the list drops from 33 to
        // 24, and the places they covered have to be drawn again.
        if (frame == 40) play.actors.erase(play.actors.begin() + 3, play.actors.begin() + 12);
        play.draw(quick.painter());
        play.draw(plain.painter());
        quickPixels += quick.painter().stats().pixels;
        plainPixels += plain.painter().stats().pixels;
        // Stops at the first difference: a quick frame builds on the one before, so later frames
        // could just repeat the error.
        ASSERT_TRUE(voxtest::samePixels(quick.pixels(), plain.pixels()));
    }
    // Only what changed was drawn again.
    EXPECT_LT(quickPixels * 2, plainPixels);
}

}  // namespace
