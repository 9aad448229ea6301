// The calibration screen's scrolling graph: the level of every frame over the last `seconds`,
// newest at the right, from `lowDb` at the bottom to `highDb` at the top, with the marks drawn
// across it (captioned at the left). It shows a player what their room, hum and shout look like
// next to the thresholds they give.
#pragma once

#include <vector>

#include "engine/ui/Widget.h"
#include "game/voice/LevelMark.h"

namespace game {

class LevelGraph : public vox::Widget {
  public:
    float lowDb = -100;
    float highDb = 10;
    float seconds = 5;
    float captionSize = 22;

    void visitFields(vox::FieldVisitor& v) override;
    void draw(vox::Painter& p, const vox::Rect& r) override;

    // One frame's level.
    void push(float db);
    void setMarks(std::vector<LevelMark> marks) { marks_ = std::move(marks); }
    void clear();

    // The levels held now, oldest first (for tests and the picture alike).
    std::vector<float> history() const;
    // Where a level sits up the graph, 0 … 1.
    float up(float db) const;
    // Where each mark's caption goes in a graph drawn at `r`, in the order of the marks: just
    // above its line, or below it when above would leave the graph, and moved down past a
    // caption on the same side that it would cover. Captions stay inside the graph, so they never
    // reach what is written around it.
    std::vector<vox::Rect> captionBoxes(const vox::Rect& r) const;

  private:
    // Columns of the graph: a ring of frame levels, as many as `seconds` holds at 60 frames a
    // second. A faster frame rate shows the last few seconds a little shorter, never longer.
    std::vector<float> ring_;
    size_t next_ = 0;
    size_t count_ = 0;
    std::vector<LevelMark> marks_;
};

}  // namespace game
