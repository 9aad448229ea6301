// The house advert is an advert for this very game: its hero, its name and what it is about, in
// the words the game gives it.
#include "engine/services/OverlayPainter.h"

#include <algorithm>
#include <string>

#include "engine/render/Painter.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/OverlayLayout.h"
#include "engine/services/SocialOverlay.h"

namespace vox {

namespace {

// Paints two full-canvas views over the game, each from back to front, so a later call covers an
// earlier one. Both functions return at once when their view is hidden, and they only read the
// view's state. Rects that presses are tested against come from OverlayLayout, while decoration
// and captions use fixed canvas numbers or offsets from those rects. Where a sprite cannot be
// drawn, a plain shape takes its place, so the view stays usable without art.
constexpr Color kAdSky{0.11f, 0.16f, 0.30f, 1};
constexpr Color kAdGlow{0.20f, 0.33f, 0.60f, 1};
constexpr Color kAccent{1.0f, 0.72f, 0.30f, 1};
constexpr Color kTestRed{0.85f, 0.18f, 0.18f, 1};
constexpr Color kDim{0, 0, 0, 0.62f};
constexpr Color kInk{0.15f, 0.16f, 0.18f, 1};
constexpr Color kReached{0.26f, 0.63f, 0.28f, 1};
constexpr Color kNotYet{0.70f, 0.72f, 0.75f, 1};
constexpr Color kOwnRow{1.0f, 0.93f, 0.70f, 1};

TextStyle style(float size, Color color, bool bold = false, HAlign h = HAlign::Center) {
    TextStyle s;
    s.size = size;
    s.color = color;
    s.bold = bold;
    s.halign = h;
    return s;
}

// The radius comes from the width alone, so the rect should be square: 110 × 110 gives a dark disc
// of radius 55 under a light one of 49, leaving a rim of 6.
void closeButton(Painter& p, const Rect& r) {
    Vec2 c = r.center();
    p.drawCircle(c, r.w / 2, Color{0, 0, 0, 0.45f});
    p.drawCircle(c, r.w / 2 - 6, Color{1, 1, 1, 0.92f});
    p.drawText("✕", style(r.h * 0.5f, kInk, true), r);
}

}  // namespace

void OverlayPainter::drawAd(Painter& p, const AdOverlay& ad) {
    if (!ad.visible()) return;
    Rect all = Rect::canvas();
    p.fillRect(all, kAdSky);
    p.drawCircle({960, 430}, 420, kAdGlow);
    const AdTexts& says = ad.texts();
    p.drawText(says.title, style(150, Color::white(), true), {0, 780, 1920, 180});
    p.drawText(says.tagline, style(56, kAccent), {0, 680, 1920, 90});
    SpriteStyle hero;
    if (!p.drawSprite("hero", {810, 260, 300, 360}, hero)) p.drawCircle({960, 440}, 160, kAccent);
    Rect play = OverlayLayout::adPlayButton();
    if (!p.drawSprite("button", play, SpriteStyle{.sliced = true})) p.fillRect(play, kReached);
    p.drawText(says.play, style(56, Color::white(), true), play);

    Rect count = OverlayLayout::adCountdown();
    p.fillRect(count, Color{0, 0, 0, 0.4f});
    p.drawText(ad.countdownText(), style(40, Color::white()), count);
    if (ad.canClose()) {
        Rect close = OverlayLayout::adCloseButton();
        closeButton(p, close);
        // The caption hangs under the button and is 40 wider on each side: from x 1730 to 1920,
        // ending exactly at the canvas edge.
        p.drawText(says.close, style(28, Color::white()),
                   {close.x - 40, close.y - 46, close.w + 80, 40});
        // Right-aligned in a box from x 540 to 1280, so the hint ends 20 short of the countdown
        // whatever its length.
        if (std::string hint = ad.closeHint(); !hint.empty())
            p.drawText(hint, style(32, kAccent, false, HAlign::Right),
                       {count.x - 760, count.y, 740, count.h});
    }
    if (ad.testMode()) {
        Rect badge = OverlayLayout::adTestBadge();
        p.fillRect(badge, kTestRed);
        p.drawText(ad.label(), style(48, Color::white(), true), badge);
    }
}

void OverlayPainter::drawSocial(Painter& p, const SocialOverlay& view) {
    if (!view.visible()) return;
    size_t rows = view.rows().size();
    p.fillRect(Rect::canvas(), kDim);
    Rect panel = OverlayLayout::socialPanel(rows);
    if (!p.drawSprite("panel", panel, SpriteStyle{.sliced = true}))
        p.fillRect(panel, Color::white());
    std::string title = view.title();
    // More boards behind this one: the player taps the panel to turn to the next.
    if (view.pageCount() > 1)
        title += "  ‹" + std::to_string(view.page() + 1) + "/" + std::to_string(view.pageCount()) + "›";
    p.drawText(title, style(68, kInk, true), OverlayLayout::socialTitle(rows));
    // The layout is given the full row count, but rows past kMaxRows are not drawn.
    for (size_t i = 0; i < std::min(rows, OverlayLayout::kMaxRows); ++i) {
        const SocialOverlay::Row& row = view.rows()[i];
        Rect r = OverlayLayout::socialRow(i, rows);
        Vec2 mark{r.x + 40, r.y + r.h / 2};
        // On a leaderboard a marked row gets only a highlight; other kinds also show a tick when
        // marked and a hollow ring when not.
        if (view.kind() == SocialOverlay::Kind::Leaderboard) {
            if (row.marked) p.fillRect({r.x, r.y + 6, r.w, r.h - 12}, kOwnRow);
        } else if (row.marked) {
            p.fillRect({r.x, r.y + 6, r.w, r.h - 12}, kOwnRow);
            p.drawCircle(mark, 28, kReached);
            p.drawText("✓", style(40, Color::white(), true), {mark.x - 28, mark.y - 28, 56, 56});
        } else {
            p.drawCircle(mark, 28, kNotYet);
            p.drawCircle(mark, 21, Color::white());
        }
        // The mark reaches 68 from the row's left edge (centre 40, radius 28), so text beside it
        // starts at 100; leaderboard rows have no mark and start at 30.
        float indent = view.kind() == SocialOverlay::Kind::Leaderboard ? 30 : 100;
        Color ink = row.marked ? kInk : Color{0.35f, 0.36f, 0.4f, 1};
        // Text shrinks with the row once it is lower than about 74: a full row of 84 would give 52
        // and is capped at 46, a row of 60 gives 37.2.
        float size = std::min(46.0f, r.h * 0.62f);
        p.drawText(row.text, style(size, ink, row.marked, HAlign::Left),
                   {r.x + indent, r.y, r.w - indent - 10, r.h});
    }
    closeButton(p, OverlayLayout::socialCloseButton(rows));
}

}  // namespace vox
