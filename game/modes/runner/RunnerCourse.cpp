// Laying the course out ahead of the runner and moving the pieces left behind to the front.
#include "game/modes/runner/RunnerCourse.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Instantiate.h"
#include "game/modes/runner/SoundSC.h"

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
    v.field("timingWindow", timingWindow, vox::FieldRange{0, 100});
    v.field("runMargin", runMargin, vox::FieldRange{0, 100});
}

RunnerCourse::GapLimits RunnerCourse::gapLimits(float drop, const Runner& r, float runMargin,
                                                float timingWindow) {
    const float g = std::max(r.gravity, 0.01f);
    // Running on, the runner falls from the moment its centre passes the edge. It makes the far
    // piece unless its centre has dropped below that piece's top by the time its front gets
    // there; any less and it lands on the top, or rides up over the corner.
    const float sink = std::max(drop + r.radius, 0.0f);
    const float least = r.radius + r.runSpeed * std::sqrt(2 * sink / g) + runMargin;
    // The quietest jump is in the air until it comes down to the far top; its centre must be
    // over that piece by then. Leaving from anywhere within the window before the edge, it may
    // travel that much less far than it does.
    const float d = r.jumpSpeed * r.jumpSpeed + 2 * g * drop;
    if (d < 0) return {least, -1};  // a rise the quietest jump cannot reach at all
    const float air = (r.jumpSpeed + std::sqrt(d)) / g;
    return {least, r.runSpeed * air - timingWindow};
}

RunnerCourse::Runner RunnerCourse::runnerNow() const {
    Runner r{SoundSC::kRunSpeed, 10.0f / 3, 9.81f, 0.5f};
    vox::Object* o = runner.get();
    if (!o) return r;
    if (const SoundSC* s = o->get<SoundSC>()) r.jumpSpeed = s->thresholds().jump / 3;
    if (const vox::Collider* c = o->get<vox::Collider>())
        r.radius = c->shape() == vox::Collider::Shape::Circle ? c->radius() : c->size().y / 2;
    // A body that does not fall (for now) still jumps as a falling one would.
    float scale = 1;
    if (const vox::Body* b = o->get<vox::Body>(); b && b->gravityScale() > 0)
        scale = b->gravityScale();
    if (std::optional<vox::Vec2> g = vox::sceneGravity(o->world())) r.gravity = -g->y * scale;
    return r;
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
        const float width = between(mix(widthEasy, widthHard, t));
        const float lastTop = pieces_.empty() ? topRange.y : pieces_.back().top;
        const float lo = std::max(std::min(topRange.x, topRange.y), lastTop - maxDrop);
        const float hi = std::min(std::max(topRange.x, topRange.y), lastTop + maxRise);
        float top = lo <= hi ? between({lo, hi}) : lastTop;
        float gap = 0;
        if (!pieces_.empty()) {
            const Runner r = runnerNow();
            GapLimits limits = gapLimits(lastTop - top, r, runMargin, timingWindow);
            if (limits.least > limits.most) {
                // No gap suits that step: the next piece stays level instead.
                top = lastTop;
                limits = gapLimits(0, r, runMargin, timingWindow);
            }
            gap = between(mix(gapEasy, gapHard, t));
            // Clearable comes first: a gap the quietest jump can make, even if a run might too.
            gap = std::max(std::min(std::max(gap, limits.least), limits.most), 0.5f);
        }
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
    if (vox::Object* b = vox::instantiate(object().world(), ground, &object())) p.block = b->handle();
    if (!scoreGate.empty())
        if (vox::Object* g = vox::instantiate(object().world(), scoreGate, &object())) p.gate = g->handle();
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
