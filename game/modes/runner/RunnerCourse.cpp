// Laying the course out ahead of the runner and moving the pieces left behind to the front.
#include "game/modes/runner/RunnerCourse.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/runtime/Instantiate.h"

namespace game {

namespace {
float between(vox::Vec2 range) {
    return vox::random().range(std::min(range.x, range.y), std::max(range.x, range.y));
}
vox::Vec2 mix(vox::Vec2 a, vox::Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
}  // namespace

void RunnerCourse::visitFields(vox::FieldVisitor& v) {
    v.field("runner", runner);
    v.field("startPiece", startPiece);
    v.field("ground", ground);
    v.field("scoreGate", scoreGate);
    v.field("depth", depth, vox::FieldRange{0.1, 1000});
    v.field("widthEasy", widthEasy);
    v.field("widthHard", widthHard);
    v.field("gapEasy", gapEasy);
    v.field("gapHard", gapHard);
    v.field("rampDistance", rampDistance, vox::FieldRange{0, 1e6});
    v.field("gateInset", gateInset);
    v.field("maxRise", maxRise, vox::FieldRange{0, 100});
    v.field("maxDrop", maxDrop, vox::FieldRange{0, 100});
    v.field("topRange", topRange);
    v.field("buildAhead", buildAhead, vox::FieldRange{1, 1e4});
    v.field("keepBehind", keepBehind, vox::FieldRange{0, 1e4});
}

void RunnerCourse::onStart() {
    // Widths of zero would lay pieces out forever in one frame.
    widthEasy = {std::max(widthEasy.x, 0.5f), std::max(widthEasy.y, 0.5f)};
    widthHard = {std::max(widthHard.x, 0.5f), std::max(widthHard.y, 0.5f)};
    if (vox::Object* first = startPiece.get()) {
        // The hand-placed piece is a ground block like the others: centred on its position,
        // `depth` tall and as wide as its scale.
        const vox::Vec3 at = first->position();
        const float width = first->localScale().x;
        Piece p;
        p.block = first->handle();
        p.left = at.x - width / 2;
        p.right = at.x + width / 2;
        p.top = at.y + depth / 2;
        pieces_.push_back(p);
        startX_ = p.right;
    } else {
        vox::log::warning("RunnerCourse: no start piece; the course starts at 0");
        startX_ = 0;
    }
    const vox::Object* r = runner.get();
    extend((r ? r->position().x : startX_) + buildAhead);
}

void RunnerCourse::onFrame() {
    const vox::Object* r = runner.get();
    if (!r) return;
    const float x = r->position().x;
    recycle(x - keepBehind);
    extend(x + buildAhead);
}

float RunnerCourse::difficulty(float x) const {
    if (rampDistance <= 0) return 1;
    return std::clamp((x - startX_) / rampDistance, 0.0f, 1.0f);
}

void RunnerCourse::extend(float to) {
    if (ground.empty()) return;
    while (end() < to) {
        const float from = pieces_.empty() ? startX_ : end();
        const float t = difficulty(from);
        const float gap = pieces_.empty() ? 0.0f : between(mix(gapEasy, gapHard, t));
        const float width = between(mix(widthEasy, widthHard, t));
        const float lastTop = pieces_.empty() ? topRange.y : pieces_.back().top;
        const float lo = std::max(std::min(topRange.x, topRange.y), lastTop - maxDrop);
        const float hi = std::min(std::max(topRange.x, topRange.y), lastTop + maxRise);
        const float top = lo <= hi ? between({lo, hi}) : lastTop;
        Piece p;
        if (!spare_.empty()) {
            p = spare_.back();
            spare_.pop_back();
        } else {
            p = makePiece();
            if (!p.block) return;  // the template would not copy; the log says why
        }
        place(p, from + gap, width, top);
        pieces_.push_back(p);
    }
}

void RunnerCourse::recycle(float before) {
    // The newest piece always stays, so the course has an end to go on from.
    while (pieces_.size() > 1 && pieces_.front().right < before) {
        Piece p = pieces_.front();
        pieces_.erase(pieces_.begin());
        // The hand-placed piece is not one of ours to move; it simply stays behind.
        if (p.block == startPiece) continue;
        spare_.push_back(p);
    }
}

RunnerCourse::Piece RunnerCourse::makePiece() {
    Piece p;
    if (vox::Object* b = vox::instantiate(ground, &object())) p.block = b->handle();
    if (!scoreGate.empty())
        if (vox::Object* g = vox::instantiate(scoreGate, &object())) p.gate = g->handle();
    return p;
}

void RunnerCourse::place(Piece& p, float left, float width, float top) {
    p.left = left;
    p.right = left + width;
    p.top = top;
    if (vox::Object* b = p.block.get()) {
        b->setPosition({left + width / 2, top - depth / 2, b->position().z});
        b->setLocalScale({width, 1, 1});  // the template is one unit wide and `depth` tall
    }
    if (vox::Object* g = p.gate.get()) g->setPosition({left + gateInset, top, g->position().z});
}

}  // namespace game
