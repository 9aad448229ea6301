// The painter's shortcuts (a frame drawn only where it changed, opaque pictures without
// blending, stretched pictures stretched once) give the very pixels of the plain way, frame
// after frame, while pictures move, change size and tint, turn, flip, come and go, and a clip
// moves over them.
#include <gtest/gtest.h>

#include <algorithm>

#include <random>
#include <string>
#include <vector>

#include "engine/render/OffscreenCanvas.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TintedBlend.h"
#include "engine/testing/Harness.h"
#include "tests/engine/render/PixelCompare.h"

using namespace vox;

namespace {

struct Actor {
    enum Kind { Sprite, Text, Fill, Circle } kind = Sprite;
    std::string name;  // sprite, or text
    Rect box;
    SpriteStyle style;
    bool clipped = false;
    bool shown = true;
    float aspect = 0;  // kept when it changes size (a sprite shown at its own proportions)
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

    explicit Play(SpriteLibrary* lib) {
        // Pictures of every kind the game shows: an opaque background bigger than the canvas,
        // tiles, panels in nine slices, round things, a hill, text, fills and dots.
        const char* sprites[] = {"sky",   "ground_grass", "panel",     "panel_dark", "button",
                                 "hero",  "coin",         "hill",      "cloud",      "gem",
                                 "field", "slider_track", "mode_jump", "jump_block", "water"};
        actors.push_back({Actor::Sprite, "sky", {-60, -40, 2100, 1200}, {}});
        for (int i = 0; i < 28; ++i) {
            Actor a;
            a.kind = i % 7 == 5 ? Actor::Text : i % 7 == 6 ? Actor::Fill : Actor::Sprite;
            if (i % 9 == 8) a.kind = Actor::Circle;
            a.name = a.kind == Actor::Text ? "Очки " + std::to_string(i) : sprites[i % 15];
            a.box = {uniform(-100, 1800), uniform(-100, 1000), uniform(40, 500), uniform(40, 300)};
            a.style.sliced = i % 3 == 0;
            a.style.tint = i % 4 == 0 ? Color{1, 1, 1, 1} : Color{uniform(0.5f, 1), 1, 1, 1};
            a.clipped = i % 5 == 0;
            actors.push_back(a);
        }
        // Sprites at their own proportions, painted at the size they are shown.
        for (const char* name : {"hero", "coin", "gem"}) {
            Actor a;
            a.name = name;
            const SpriteDef* def = nullptr;
            if (lib) def = lib->find(name);
            a.aspect = def ? def->size.x / def->size.y : 1;
            a.box = {uniform(100, 1600), uniform(100, 800), 150 * a.aspect, 150};
            actors.push_back(a);
        }
        // Stretched pictures across the clip's edges: a cut stretched copy samples elsewhere.
        for (const char* name : {"mode_jump", "hero", "coin", "panel"}) {
            Actor a;
            a.name = name;
            a.box = actors.size() % 2
                        ? Rect{clip.x - 117.3f, clip.y + clip.h - 80.6f, 533.7f, 390.2f}
                        : Rect{clip.x + clip.w - 200.2f, clip.y - 150.6f, 433.7f, 290.2f};
            a.clipped = true;
            actors.push_back(a);
        }
    }

    void change() {
        for (size_t i = 1; i < actors.size(); ++i) {
            Actor& a = actors[i];
            if (chance(0.15f)) a.box.x += std::round(uniform(-30, 30)) + (chance(0.3f) ? 0.4f : 0);
            if (chance(0.1f)) a.box.y += uniform(-20, 20);
            if (chance(0.08f)) a.box.w = std::max(10.0f, a.box.w + uniform(-40, 40));
            if (a.aspect > 0) a.box.h = std::round(a.box.w / a.aspect);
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
    ASSERT_TRUE(TintedBlend::matchesSdl());  // else the tinted shortcut is off here
    plain.painter().setShortcuts(false);
    Play play(spritesOf(h.engine()));
    uint64_t quickPixels = 0, plainPixels = 0;
    for (int frame = 0; frame < 80; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (frame > 0) play.change();
        if (frame == 40) play.actors.erase(play.actors.begin() + 3, play.actors.begin() + 12);
        play.draw(quick.painter());
        play.draw(plain.painter());
        quickPixels += quick.painter().stats().pixels;
        plainPixels += plain.painter().stats().pixels;
        ASSERT_TRUE(voxtest::samePixels(quick.pixels(), plain.pixels()));
    }
    // Only what changed was drawn again.
    EXPECT_LT(quickPixels * 2, plainPixels);
}

TEST(DrawingShortcutsTest, AWindowShowsThePixelsOfThePlainWayFrameAfterFrame) {
    vox::testing::Harness h;
    auto& render = *h.engine().module<RenderModule>();
    OffscreenCanvas window(render.sprites(), render.fonts(), true);
    OffscreenCanvas plain(render.sprites(), render.fonts());
    plain.painter().setShortcuts(false);
    Play play(spritesOf(h.engine()));
    int presented = 0;
    for (int frame = 0; frame < 60; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        if (frame > 0) play.change();
        if (frame % 20 == 10) play.background.b = 0.9f - play.background.b;  // all of it changes
        play.draw(window.painter());
        // A frame where nothing changed is not handed over: the window keeps the last one.
        if (window.painter().stats().draws > 0) window.painter().presentWindow(), ++presented;
        play.draw(plain.painter());
        ASSERT_TRUE(voxtest::samePixels(window.pixels(), plain.pixels()));
    }
    EXPECT_GT(presented, 30);
}

TEST(DrawingShortcutsTest, PicturesPaintedInTheBackgroundArriveAndThenLookTheSame) {
    vox::testing::Harness h;
    auto& render = *h.engine().module<RenderModule>();
    OffscreenCanvas quick(render.sprites(), render.fonts()),
        plain(render.sprites(), render.fonts());
    quick.painter().setPrepareInBackground(true);
    plain.painter().setShortcuts(false);
    // A hero at its own proportions (painted at that size) and a stretched panel.
    auto draw = [](Painter& p) {
        p.beginFrame(Color{0.2f, 0.4f, 0.7f, 1});
        p.drawSprite("panel", {200, 200, 700, 300}, SpriteStyle{});
        p.drawSprite("hero", {1000, 300, 250, 300}, SpriteStyle{});
        p.endFrame();
    };
    draw(quick.painter());
    draw(plain.painter());
    // The first frames made do with the plain stretched hero; once the thread is done, the same
    // pixels as painted at once.
    EXPECT_FALSE(voxtest::samePixels(quick.pixels(), plain.pixels()));
    draw(quick.painter());  // the second frame at those sizes: stretched copies are worth making
    quick.painter().finishBackground();
    draw(quick.painter());
    EXPECT_TRUE(voxtest::samePixels(quick.pixels(), plain.pixels()));
    // The panel (and the hero stretched, unless it was painted at its size by then).
    EXPECT_GE(quick.painter().stretchedPictures(), 1u);
}

// A screen of many panels cut from one picture (a window, its cards): every piece gets its
// stretched copy, so a small thing moving over them redraws only around itself.
TEST(DrawingShortcutsTest, ManyPanelsOfOnePictureAreAllStretchedOnceAndOnlyTheMoverIsRedrawn) {
    vox::testing::Harness h;
    auto& render = *h.engine().module<RenderModule>();
    OffscreenCanvas quick(render.sprites(), render.fonts()),
        plain(render.sprites(), render.fonts());
    plain.painter().setShortcuts(false);
    auto draw = [](Painter& p, int frame) {
        p.beginFrame(Color{0.2f, 0.4f, 0.7f, 1});
        p.drawSprite("panel", {90, 60, 1740, 960}, SpriteStyle{.sliced = true});
        for (int i = 0; i < 21; ++i)
            p.drawSprite("panel", {float(140 + (i % 7) * 240), float(120 + (i / 7) * 280),
                                   float(200 + i), float(240 + i)},
                         SpriteStyle{.sliced = true});
        p.fillRect({600, float(700 + frame % 2 * 4), 60, 60}, Color{0.9f, 0.3f, 0.2f, 1});
        p.endFrame();
    };
    for (int frame = 0; frame < 6; ++frame) draw(quick.painter(), frame);
    draw(quick.painter(), 6);
    EXPECT_LT(quick.painter().stats().pixels, 20000u) << quick.painter().stretchedPictures() << " draws " << quick.painter().stats().draws;
    draw(plain.painter(), 6);
    EXPECT_TRUE(voxtest::samePixels(quick.pixels(), plain.pixels()));
}

// A panel popping in (a new size every frame) is left to the plain stretching: no copy is made
// for a size it only passes through; the size it stays at is kept, from its second frame.
TEST(DrawingShortcutsTest, ASizeShownForOneFrameOnlyIsNotStretchedAhead) {
    vox::testing::Harness h;
    auto& render = *h.engine().module<RenderModule>();
    OffscreenCanvas quick(render.sprites(), render.fonts()),
        plain(render.sprites(), render.fonts());
    plain.painter().setShortcuts(false);
    auto draw = [](Painter& p, float scale) {
        p.beginFrame(Color{0.2f, 0.4f, 0.7f, 1});
        p.drawSprite("panel", {960 - 800 * scale, 540 - 400 * scale, 1600 * scale, 800 * scale},
                     SpriteStyle{});
        p.endFrame();
    };
    for (int frame = 0; frame < 12; ++frame) draw(quick.painter(), 0.86f + 0.01f * float(frame));
    EXPECT_EQ(quick.painter().stretchedPictures(), 0u);
    draw(quick.painter(), 1);
    EXPECT_EQ(quick.painter().stretchedPictures(), 0u);
    draw(quick.painter(), 1);
    EXPECT_EQ(quick.painter().stretchedPictures(), 1u);
    draw(plain.painter(), 1);
    EXPECT_TRUE(voxtest::samePixels(quick.pixels(), plain.pixels()));
}

// A camera shaken by a fraction of a degree turns every picture by less than the two-degree
// steps turned pictures are kept in: they are drawn as they stand, not turned by nothing.
TEST(DrawingShortcutsTest, PicturesTurnedByLessThanADegreeAreDrawnAsTheyStand) {
    vox::testing::Harness h;
    auto& render = *h.engine().module<RenderModule>();
    OffscreenCanvas shaken(render.sprites(), render.fonts()),
        still(render.sprites(), render.fonts());
    auto draw = [](Painter& p, float degrees) {
        p.beginFrame(Color{0.2f, 0.4f, 0.7f, 1});
        p.drawSprite("hero", {400.3f, 300.6f, 250, 300}, SpriteStyle{.rotation = degrees});
        p.drawSprite("cloud", {900, 500, 317, 171}, SpriteStyle{.rotation = degrees});
        p.endFrame();
    };
    for (float degrees : {0.6f, -0.4f, 359.5f}) {
        SCOPED_TRACE(degrees);
        draw(shaken.painter(), degrees);
        draw(still.painter(), 0);
        EXPECT_TRUE(voxtest::samePixels(shaken.pixels(), still.pixels()));
    }
}

TEST(DrawingShortcutsTest, MirroredPicturesAreThePixelsOfThePlainWayTintedAndClipped) {
    vox::testing::Harness h;
    auto& render = *h.engine().module<RenderModule>();
    OffscreenCanvas quick(render.sprites(), render.fonts()),
        plain(render.sprites(), render.fonts());
    plain.painter().setShortcuts(false);
    const struct {
        bool flipX, flipY;
        Color tint;
        bool clipped;
    } cases[] = {{true, false, {1, 1, 1, 1}, false},
                 {false, true, {1, 1, 1, 1}, false},
                 {true, true, {1, 1, 1, 1}, true},
                 {true, false, {0.9f, 0.5f, 0.3f, 1}, false},
                 {true, false, {1, 1, 1, 0.55f}, true},
                 {false, true, {0.4f, 0.8f, 1, 0.7f}, false}};
    const Rect clip{420, 350, 180, 200};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases));
        auto draw = [&](Painter& p) {
            p.beginFrame(Color{0.2f, 0.4f, 0.7f, 1});
            p.setClip(c.clipped ? &clip : nullptr);
            // At its own proportions (painted at that size) and one stretched out of them.
            SpriteStyle s{.tint = c.tint, .flipX = c.flipX, .flipY = c.flipY};
            p.drawSprite("hero", {400, 300, 250, 300}, s);
            p.drawSprite("cloud", {900, 500, 317, 171}, s);
            p.setClip(nullptr);
            p.endFrame();
        };
        for (int frame = 0; frame < 3; ++frame) {
            draw(quick.painter());
            draw(plain.painter());
            ASSERT_TRUE(voxtest::samePixels(quick.pixels(), plain.pixels())) << "frame " << frame;
        }
    }
}

// What may show any moment is prepared unseen, within each frame's text budget: no frame is held
// back for it, and once it is ready, showing it holds none either.
TEST(DrawingShortcutsTest, PreparedLabelsAreMadeOverFramesThatAreNeverHeldBack) {
    vox::testing::Harness h;
    auto& render = *h.engine().module<RenderModule>();
    OffscreenCanvas quick(render.sprites(), render.fonts()),
        plain(render.sprites(), render.fonts());
    quick.painter().setNewTextBudget(0.5);
    plain.painter().setShortcuts(false);
    auto labels = [](Painter& p) {
        TextStyle t;
        t.size = 30;
        for (int i = 0; i < 60; ++i)
            p.drawText("Ярлык " + std::to_string(i), t,
                       Rect{float(i % 6) * 300, float(i / 6) * 100, 300, 100});
    };
    auto frame = [&](Painter& p, bool shown) {
        p.beginFrame(Color{0.1f, 0.2f, 0.3f, 1});
        p.fillRect({100, 100, 200, 200}, Color{0.8f, 0.5f, 0.2f, 1});
        if (shown)
            labels(p);
        else
            p.prepare(labels);
        p.endFrame();
    };
    int frames = 0;
    for (; frames < 60 && quick.painter().cachedTextCount() < 60; ++frames) {
        frame(quick.painter(), false);
        EXPECT_FALSE(quick.painter().heldBack());
    }
    EXPECT_GT(frames, 1);  // spread over frames, within the budget
    EXPECT_EQ(quick.painter().cachedTextCount(), 60u);
    frame(plain.painter(), false);
    EXPECT_TRUE(voxtest::samePixels(quick.pixels(), plain.pixels()));  // unseen
    frame(quick.painter(), true);
    EXPECT_FALSE(quick.painter().heldBack());
    frame(plain.painter(), true);
    EXPECT_TRUE(voxtest::samePixels(quick.pixels(), plain.pixels()));
}

TEST(DrawingShortcutsTest, ABurstOfNewLabelsIsMadeOverFramesHeldBackAndNeverHalfShown) {
    vox::testing::Harness h;
    auto& render = *h.engine().module<RenderModule>();
    OffscreenCanvas quick(render.sprites(), render.fonts()),
        plain(render.sprites(), render.fonts());
    quick.painter().setNewTextBudget(0.5);
    plain.painter().setShortcuts(false);
    int round = 0;
    auto draw = [&](Painter& p) {  // 60 labels, new ones every round
        p.beginFrame(Color{0.1f, 0.2f, 0.3f, 1});
        TextStyle t;
        t.size = 30;
        for (int i = 0; i < 60; ++i)
            p.drawText("Метка " + std::to_string(round * 100 + i), t,
                       Rect{float(i % 6) * 300, float(i / 6) * 100, 300, 100});
        p.endFrame();
    };
    // A new screen: frames are held back (nothing drawn, the window keeps the last) until every
    // label is made, and the frame then shown is whole.
    int held = 0;
    for (; held < 30; ++held) {
        draw(quick.painter());
        if (!quick.painter().heldBack()) break;
        EXPECT_EQ(quick.painter().stats().draws, 0);
    }
    EXPECT_GT(held, 0);
    EXPECT_LT(held, 30);
    draw(plain.painter());
    EXPECT_TRUE(voxtest::samePixels(quick.pixels(), plain.pixels()));
    // New labels every frame, more than the budget ever allows: frames are still shown, whole,
    // far more often than held.
    int shown = 0;
    for (int frame = 0; frame < 120; ++frame) {
        ++round;
        draw(quick.painter());
        if (quick.painter().heldBack()) continue;
        ++shown;
        draw(plain.painter());
        ASSERT_TRUE(voxtest::samePixels(quick.pixels(), plain.pixels()));
    }
    EXPECT_GT(shown, 40);
}

}  // namespace

TEST(DrawingShortcutsTest, SpritesPaintedAtSizesNoLongerShownAreLetGoAndPaintedAgainWhenNeeded) {
    vox::testing::Harness h;
    auto& render = *h.engine().module<RenderModule>();
    OffscreenCanvas kept(render.sprites(), render.fonts()), fresh(render.sprites(), render.fonts());
    auto hero = [](Painter& p, float size) {
        p.beginFrame(Color{0.2f, 0.4f, 0.7f, 1});
        if (size > 0) p.drawSprite("hero", {400, 300, size * 0.83f, size}, SpriteStyle{});
        p.endFrame();
    };
    // A screen opening: the hero at six sizes, each painted for it; then five seconds without.
    for (float size : {100.0f, 140.0f, 180.0f, 220.0f, 260.0f, 300.0f}) hero(kept.painter(), size);
    for (int frame = 0; frame < 300; ++frame) hero(kept.painter(), 0);
    // Shown again at a new size: painted for it, as a painter that never saw it paints it.
    hero(kept.painter(), 330);
    hero(fresh.painter(), 330);
    EXPECT_EQ(kept.painter().stretchedPictures(), 0u);
    EXPECT_TRUE(voxtest::samePixels(kept.pixels(), fresh.pixels()));
}

TEST(DrawingShortcutsTest, PicturesAtTheirOwnSizeAreLetGoWhenUnusedAndMadeAgainTheSame) {
    vox::testing::Harness h;
    auto& render = *h.engine().module<RenderModule>();
    OffscreenCanvas kept(render.sprites(), render.fonts()), quick(render.sprites(), render.fonts()),
        fresh(render.sprites(), render.fonts());
    quick.painter().setPrepareInBackground(true);
    auto panel = [](Painter& p, bool shown) {
        p.beginFrame(Color{0.2f, 0.4f, 0.7f, 1});
        // A sliced panel is cut from the picture at its own resolution.
        if (shown) p.drawSprite("panel", {400, 300, 700, 420}, SpriteStyle{.sliced = true});
        p.endFrame();
    };
    for (OffscreenCanvas* c : {&kept, &quick}) {
        panel(c->painter(), true);
        EXPECT_EQ(c->painter().spritePictures(), 1u);
        for (int frame = 0; frame < 300; ++frame) panel(c->painter(), false);
        EXPECT_EQ(c->painter().spritePictures(), 0u);
    }
    panel(fresh.painter(), true);
    // Asked for again: made again at once, or (in the background) while the frame is held back.
    panel(kept.painter(), true);
    EXPECT_TRUE(voxtest::samePixels(kept.pixels(), fresh.pixels()));
    panel(quick.painter(), true);
    EXPECT_TRUE(quick.painter().heldBack());
    quick.painter().finishBackground();
    panel(quick.painter(), true);
    EXPECT_FALSE(quick.painter().heldBack());
    EXPECT_EQ(quick.painter().spritePictures(), 1u);
    EXPECT_TRUE(voxtest::samePixels(quick.pixels(), fresh.pixels()));
}

TEST(DrawingShortcutsTest, BigPicturesMadeAheadAndNeverDrawnAreLetGoAndMadeAgainTheSame) {
    vox::testing::Harness h;
    auto& render = *h.engine().module<RenderModule>();
    SpriteLibrary& sprites = render.sprites();
    sprites.prepareAll();
    sprites.waitPrepared();
    OffscreenCanvas kept(sprites, render.fonts());
    auto has = [&](const char* name) {
        auto ahead = sprites.madeAheadNotAsked();
        return std::find(ahead.begin(), ahead.end(), name) != ahead.end();
    };
    ASSERT_TRUE(has("panel"));
    ASSERT_TRUE(has("coin"));
    for (int frame = 0; frame < 300; ++frame) {
        kept.painter().beginFrame(Color{0.2f, 0.4f, 0.7f, 1});
        kept.painter().endFrame();
    }
    EXPECT_FALSE(has("panel"));  // 400 × 400: let go
    EXPECT_TRUE(has("coin"));    // small: kept
    SpriteLibrary fresh;
    ASSERT_FALSE(fresh.loadFile(std::string(VOX_CONTENT_DIR) + "/sprites.json", "sprites.json").failure());
    OffscreenCanvas other(fresh, render.fonts());
    for (OffscreenCanvas* c : {&kept, &other}) {
        c->painter().beginFrame(Color{0.2f, 0.4f, 0.7f, 1});
        c->painter().drawSprite("panel", {400, 300, 700, 420}, SpriteStyle{.sliced = true});
        c->painter().endFrame();
    }
    EXPECT_TRUE(voxtest::samePixels(kept.pixels(), other.pixels()));
}

TEST(DrawingShortcutsTest, TexturesMadeForADrawSdlDrawsAreLetGoWhenUnusedAndMadeAgainTheSame) {
    vox::testing::Harness h;
    auto& render = *h.engine().module<RenderModule>();
    OffscreenCanvas kept(render.sprites(), render.fonts()), fresh(render.sprites(), render.fonts());
    auto hero = [](Painter& p, bool shown) {
        p.beginFrame(Color{0.2f, 0.4f, 0.7f, 1});
        // Squashed for one frame: stretched by SDL from a texture made for it.
        if (shown) p.drawSprite("hero", {400, 300, 300, 90}, SpriteStyle{});
        p.endFrame();
    };
    hero(kept.painter(), true);
    EXPECT_GE(kept.painter().madeTextures(), 1u);
    for (int frame = 0; frame < 300; ++frame) hero(kept.painter(), false);
    EXPECT_EQ(kept.painter().madeTextures(), 0u);
    hero(kept.painter(), true);
    hero(fresh.painter(), true);
    EXPECT_TRUE(voxtest::samePixels(kept.pixels(), fresh.pixels()));
}

// A turned copy is kept to the rectangle of its visible pixels: drawn, it stands where the whole
// copy would, turned about its centre whatever the turn.
TEST(DrawingShortcutsTest, TurnedPicturesKeptToTheirVisiblePartStandWhereTheWholeOneWould) {
    vox::testing::Harness h;
    auto& render = *h.engine().module<RenderModule>();
    OffscreenCanvas canvas(render.sprites(), render.fonts());
    const Rect box{700.4f, 400.7f, 150, 150};
    for (float degrees : {46.0f, 120.0f, 300.0f}) {
        SCOPED_TRACE(degrees);
        Painter& p = canvas.painter();
        p.beginFrame(Color{0, 0, 0, 1});
        p.drawSprite("coin", box, SpriteStyle{.rotation = degrees});
        p.endFrame();
        p.beginFrame(Color{0, 0, 0, 1});  // the copy painted at its size is ready by now
        p.drawSprite("coin", box, SpriteStyle{.rotation = degrees});
        p.endFrame();
        Pixels px = canvas.pixels();
        int x0 = px.width, x1 = -1, y0 = px.height, y1 = -1;
        for (int y = 0; y < px.height; ++y)
            for (int x = 0; x < px.width; ++x) {
                const uint8_t* q = &px.rgba[(size_t(y) * size_t(px.width) + size_t(x)) * 4];
                if (q[0] | q[1] | q[2]) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
            }
        ASSERT_GE(x1, 0);
        // The round coin's drawn pixels are centred on the box's centre (rows from the top).
        EXPECT_NEAR((x0 + x1 + 1) * 0.5f, box.x + box.w * 0.5f, 1.5f);
        EXPECT_NEAR((y0 + y1 + 1) * 0.5f, float(px.height) - (box.y + box.h * 0.5f), 1.5f);
    }
}
