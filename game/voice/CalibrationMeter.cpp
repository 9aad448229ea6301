// Drawing the calibration meter.
#include "game/voice/CalibrationMeter.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/render/Painter.h"

namespace game {

namespace {

// Draws a level bar spanning lowDb to highDb, filled up to the current level, with a captioned
// mark for each entry of marks_. along() turns decibels into a share of the bar from 0 to 1, and
// draw() uses it for the fill and the marks alike, so both sit on one scale.
constexpr vox::Color kTrack{0.1f, 0.13f, 0.17f, 1};
constexpr vox::Color kPlain{0.55f, 0.8f, 1, 1};
constexpr vox::Color kStands{0.56f, 0.62f, 0.68f, 1};
constexpr vox::Color kWalks{0.26f, 0.63f, 0.28f, 1};
constexpr vox::Color kJumps{1, 0.6f, 0.15f, 1};

}  // namespace

void CalibrationMeter::visitFields(vox::FieldVisitor& v) {
    v.field("lowDb", lowDb);
    v.field("highDb", highDb);
    v.field("captionSize", captionSize, vox::FieldRange{4, 200});
}

float CalibrationMeter::along(float db) const {
    // The negated test also catches a NaN bound, and db == db fails only for NaN; either way the
    // result is 0 and nothing is divided by zero. From -60 to 0 dB, a level of -15 gives 45 / 60 =
    // 0.75.
    if (!(highDb > lowDb) || !(db == db)) return 0;
    return std::clamp((db - lowDb) / (highDb - lowDb), 0.0f, 1.0f);
}

void CalibrationMeter::draw(vox::Painter& p, const vox::Rect& r) {
    p.fillRect(r, kTrack);
    vox::Color lit = kPlain;
    // The jump level is tested first, so it wins when both are reached; with either one unset the
    // bar stays kPlain.
    if (walkDb_ && jumpDb_)
        lit = level_ >= *jumpDb_ ? kJumps : level_ >= *walkDb_ ? kWalks : kStands;
    const float inset = 4;
    const vox::Rect inner{r.x + inset, r.y + inset, r.w - 2 * inset, r.h - 2 * inset};
    p.fillRect({inner.x, inner.y, inner.w * along(level_), inner.h}, lit);

    vox::TextStyle caption;
    caption.size = captionSize;
    caption.bold = true;
    const float boxW = 200, boxH = captionSize * 1.3f;
    for (const LevelMark& m : marks_) {
        // A mark outside the range is held at the nearer end, not dropped.
        const float x = inner.x + inner.w * along(m.db);
        if (m.threshold) {
            // Across the bar, and a little beyond it below, where its caption hangs.
            p.fillRect({x - 2, r.y - 10, 4, r.h + 10}, m.color);
            caption.color = m.color;
            caption.valign = vox::VAlign::Top;
            p.drawText(m.label, caption, {x - boxW / 2, r.y - 12 - boxH, boxW, boxH});
        } else {
            p.fillRect({x - 3, r.y + r.h * 0.5f, 6, r.h * 0.5f + 10}, m.color);
            caption.color = m.color;
            caption.valign = vox::VAlign::Bottom;
            p.drawText(m.label, caption, {x - boxW / 2, r.y + r.h + 12, boxW, boxH});
        }
    }
}

}  // namespace game
