// The social view's panel grows with its rows and stays centred.
#include "engine/services/OverlayLayout.h"

#include <algorithm>

namespace vox {

namespace {
// Derives each rectangle of the social panel from the number of rows, so drawing and hit tests
// agree only if they pass the same count. The title hangs from the panel's top edge and the rows
// stack down from it, with y growing upwards.
constexpr float kPanelWidth = 1100;
constexpr float kTitleHeight = 150;
constexpr float kPadding = 50;

// Room for eight full rows; with n shown rows beyond eight, each shrinks to 8/n of kRowHeight and
// the panel stops growing.
constexpr float kRowsSpace = 8 * OverlayLayout::kRowHeight;

size_t shownRows(size_t rows) {
    // At least one, which also keeps rowHeight() from dividing by zero.
    return std::clamp<size_t>(rows, 1, OverlayLayout::kMaxRows);
}

float panelHeight(size_t rows) {
    return kTitleHeight + float(shownRows(rows)) * OverlayLayout::rowHeight(rows) + kPadding;
}
}  // namespace

float OverlayLayout::rowHeight(size_t rows) {
    return std::min(kRowHeight, kRowsSpace / float(shownRows(rows)));
}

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
    float h = rowHeight(rows);
    // Row 0 has its bottom edge one row height below the title's.
    return {t.x, t.y - float(i + 1) * h, t.w, h};
}

Rect OverlayLayout::socialCloseButton(size_t rows) {
    Rect p = socialPanel(rows);
    return {p.x + p.w - 110, p.y + p.h - 110, 90, 90};
}

}  // namespace vox
