// The calibration screen's live meter: a bar lit up to the level heard now, from `lowDb` at its
// left end to `highDb` at its right, with a tick for each mark — the measured levels captioned
// above the bar, the thresholds below it. Once there are thresholds the lit part takes the
// colour of what that level would do in play: grey stands, green walks, orange jumps.
#pragma once

#include <optional>
#include <vector>

#include "engine/ui/Widget.h"
#include "game/voice/LevelMark.h"

namespace game {

class CalibrationMeter : public vox::Widget {
  public:
    float lowDb = -100;
    float highDb = 10;
    float captionSize = 24;

    void visitFields(vox::FieldVisitor& v) override;
    void draw(vox::Painter& p, const vox::Rect& r) override;

    void setLevel(float db) { level_ = db; }
    void setMarks(std::vector<LevelMark> marks) { marks_ = std::move(marks); }
    // The thresholds that colour the lit bar (none: one plain colour).
    void setZones(std::optional<float> walkDb, std::optional<float> jumpDb) {
        walkDb_ = walkDb, jumpDb_ = jumpDb;
    }
    const std::vector<LevelMark>& marks() const { return marks_; }

    // Where a level sits along the bar, 0 … 1.
    float along(float db) const;

  private:
    float level_ = -160;
    std::vector<LevelMark> marks_;
    std::optional<float> walkDb_, jumpDb_;
};

}  // namespace game
