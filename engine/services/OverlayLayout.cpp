// The social view's panel grows with its rows and stays centred.
#include "engine/services/OverlayLayout.h"

#include <algorithm>

namespace vox {

namespace {
// Every part is placed from the panel, whose height follows the row count, so the same count must
// be passed for the title, rows and close button to line up.
constexpr float kPanelWidth = 1100;
constexpr float kTitleHeight = 150;
constexpr float kPadding = 50;

float panelHeight(size_t rows) {
    // No rows still gives a panel one row high, 150 + 84 + 50 = 284; eight or more give 872.
    size_t shown = std::clamp<size_t>(rows, 1, OverlayLayout::kMaxRows);
    return kTitleHeight + float(shown) * OverlayLayout::kRowHeight + kPadding;
}
}  // namespace

Rect OverlayLayout::socialPanel(size_t rows) {
    float h = panelHeight(rows);
    return {(kCanvasWidth - kPanelWidth) / 2, (kCanvasHeight - h) / 2, kPanelWidth, h};
}

Rect OverlayLayout::socialTitle(size_t rows) {
    Rect p = socialPanel(rows);
    return {p.x + kPadding, p.y + p.h - kTitleHeight, p.w - 2 * kPadding, kTitleHeight};
}

Rect OverlayLayout::socialRow(size_t i, size_t rows) {
    Rect t = socialTitle(rows);
    // Row 0 touches the title and later rows go down, so the last of up to eight rows ends
    // kPadding above the panel's bottom edge.
    return {t.x, t.y - float(i + 1) * kRowHeight, t.w, kRowHeight};
}

Rect OverlayLayout::socialCloseButton(size_t rows) {
    Rect p = socialPanel(rows);
    return {p.x + p.w - 110, p.y + p.h - 110, 90, 90};
}

}  // namespace vox
