// The voice runner's endless course: ground pieces with gaps between them, and a score trigger
// at the near edge of every piece after a gap, so a point is earned by landing across it (a
// fall into the gap never touches one). Pieces are laid out ahead of the runner as it goes and
// the ones left far behind are moved to the front again, so nothing is made or destroyed once
// the run is under way. The first stretch is easy — long pieces, short gaps — and over
// `rampDistance` the pieces grow shorter and the gaps wider.
//
// Every gap is laid out by the runner's own physics: wide enough that running on without a jump
// drops the runner into it, and narrow enough that the quietest jump the slider allows (just at
// the jumping threshold) still clears it from any take-off point within `timingWindow` of the
// edge.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class RunnerCourse : public vox::Behaviour {
  public:
    vox::ObjectHandle runner;
    vox::ObjectHandle startPiece;  // the hand-placed first piece; the course goes on from it
    vox::TemplateRef ground;       // a ground block one unit wide, stretched to each piece
    vox::TemplateRef scoreGate;    // placed on the near edge of a piece, at its top
    float depth = 6;               // the ground block's height: it reaches this far down
    vox::Vec2 widthEasy{6, 9};     // piece widths at the start…
    vox::Vec2 widthHard{3, 5};     // …and from rampDistance on
    vox::Vec2 gapEasy{1.4f, 2.0f};
    vox::Vec2 gapHard{2.0f, 3.0f};
    float rampDistance = 400;
    float gateInset = 0.6f;  // from the piece's near edge to its score trigger
    float maxRise = 0.4f;    // a piece's top is at most this much above the one before
    float maxDrop = 0.8f;
    vox::Vec2 topRange{-3.6f, -2.6f};  // lowest and highest top of a piece
    float buildAhead = 32;             // the course is laid out this far ahead of the runner
    float keepBehind = 16;             // and kept this far behind it
    float timingWindow = 1.0f;         // take-off points from which the quietest jump clears a gap
    float runMargin = 0.3f;            // a gap is this much wider than a run without a jump crosses

    // What a gap must respect, in world units, for a runner of `radius` running at `runSpeed`
    // whose quietest jump leaves at `jumpSpeed`, under `gravity` (positive, downwards), onto a
    // piece `drop` lower (negative: higher) than the one it leaves.
    struct GapLimits {
        float least;  // narrower, and running on crosses it (or reaches the far piece's top)
        float most;   // wider, and the quietest jump needs more than the timing window
    };
    struct Runner {
        float runSpeed, jumpSpeed, gravity, radius;
    };
    static GapLimits gapLimits(float drop, const Runner& r, float runMargin, float timingWindow);

    struct Piece {
        vox::ObjectHandle block, gate;
        float left = 0, right = 0, top = 0;
    };

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    // The pieces in course order, the hand-placed one first while it is still kept.
    const std::vector<Piece>& pieces() const { return pieces_; }
    // Where the course has been laid out to (the far edge of the last piece).
    float end() const { return pieces_.empty() ? 0.0f : pieces_.back().right; }
    // The runner as the gaps must suit it now (its slider may have moved).
    Runner runnerNow() const;

  private:
    void extend(float to);
    void recycle(float before);
    void place(Piece& p, float left, float width, float top);
    Piece makePiece();
    float difficulty(float x) const;
    std::vector<Piece> pieces_;
    std::vector<Piece> spare_;  // pieces left behind, ready to go to the front again
    float startX_ = 0;          // where the generated course begins (distance 0 of the ramp)
};

}  // namespace game
