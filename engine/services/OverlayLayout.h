// Where the parts of the services' full-screen views sit on the 1920 × 1080 canvas (y up). The
// drawing and the presses both read it, so a press lands on what the player sees.
#pragma once

#include <cstddef>

#include "engine/render/Canvas.h"

namespace vox {

class OverlayLayout {
  public:
    // The house advert.
    static Rect adCloseButton() { return {1770, 940, 110, 110}; }
    static Rect adCountdown() { return {1300, 955, 450, 80}; }
    static Rect adTestBadge() { return {40, 955, 210, 80}; }
    static Rect adPlayButton() { return {710, 90, 500, 130}; }

    // The social view: a panel with a title, one line per row and a close button.
    // Up to 8 rows at full height; longer lists (a leaderboard's top 10 and the player's
    // neighbours) get lower rows so the panel still fits the screen.
    static constexpr size_t kMaxRows = 15;
    static constexpr float kRowHeight = 84;
    static float rowHeight(size_t rows);
    static Rect socialPanel(size_t rows);
    static Rect socialTitle(size_t rows);
    static Rect socialRow(size_t i, size_t rows);
    static Rect socialCloseButton(size_t rows);
};

}  // namespace vox
