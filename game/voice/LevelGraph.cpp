// Drawing the calibration graph.
#include "game/voice/LevelGraph.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/render/Painter.h"

namespace game {

namespace {

constexpr vox::Color kBack{0.08f, 0.1f, 0.14f, 0.92f};
constexpr vox::Color kGrid{1, 1, 1, 0.08f};
constexpr vox::Color kTrace{0.42f, 0.64f, 0.86f, 1};
constexpr int kFramesPerSecond = 60;

}  // namespace

void LevelGraph::visitFields(vox::FieldVisitor& v) {
    v.field("lowDb", lowDb);
    v.field("highDb", highDb);
    v.field("seconds", seconds, vox::FieldRange{0.5, 60});
    v.field("captionSize", captionSize, vox::FieldRange{4, 200});
}

void LevelGraph::clear() {
    next_ = 0;
    count_ = 0;
}

void LevelGraph::push(float db) {
    const size_t cap = size_t(std::max(1.0f, std::round(seconds * kFramesPerSecond)));
    if (ring_.size() != cap) {
        ring_.assign(cap, lowDb);
        clear();
    }
    ring_[next_] = db;
    next_ = (next_ + 1) % cap;
    count_ = std::min(count_ + 1, cap);
}

std::vector<float> LevelGraph::history() const {
    std::vector<float> out;
    out.reserve(count_);
    const size_t cap = ring_.size();
    for (size_t i = 0; i < count_; ++i) out.push_back(ring_[(next_ + cap - count_ + i) % cap]);
    return out;
}

float LevelGraph::up(float db) const {
    if (!(highDb > lowDb) || !(db == db)) return 0;
    return std::clamp((db - lowDb) / (highDb - lowDb), 0.0f, 1.0f);
}

void LevelGraph::draw(vox::Painter& p, const vox::Rect& r) {
    p.fillRect(r, kBack);
    // A faint line every 20 dB.
    for (float db = std::ceil(lowDb / 20) * 20; db <= highDb; db += 20)
        p.fillRect({r.x, r.y + r.h * up(db), r.w, 1}, kGrid);

    const size_t cap = ring_.size();
    if (cap > 0) {
        const float w = r.w / float(cap);
        // Newest at the right edge; an empty stretch at the left until the graph fills. Frames
        // whose columns stand within a pixel of each other are drawn as one: a steady hum is a
        // handful of rectangles, not three hundred.
        auto heightAt = [&](size_t i) {
            return std::round(r.h * up(ring_[(next_ + cap - count_ + i) % cap]));
        };
        size_t i = 0;
        while (i < count_) {
            const float h = heightAt(i);
            size_t j = i + 1;
            while (j < count_ && std::fabs(heightAt(j) - h) <= 1) ++j;
            const float x0 = r.x + r.w - float(count_ - i) * w;
            const float x1 = r.x + r.w - float(count_ - j) * w;
            // A pixel wider than its share, so that no seam shows between neighbours.
            if (h > 0) p.fillRect({std::floor(x0), r.y, std::ceil(x1 - x0) + 1, h}, kTrace);
            i = j;
        }
    }

    vox::TextStyle caption;
    caption.size = captionSize;
    caption.bold = true;
    caption.valign = vox::VAlign::Bottom;
    const std::vector<vox::Rect> boxes = captionBoxes(r);
    for (size_t i = 0; i < marks_.size(); ++i) {
        const LevelMark& m = marks_[i];
        const float y = r.y + r.h * up(m.db);
        p.fillRect({r.x, y - (m.threshold ? 1.5f : 1), r.w, m.threshold ? 3.0f : 2.0f},
                   m.threshold ? m.color : vox::Color{m.color.r, m.color.g, m.color.b, 0.7f});
        // Measured levels are captioned at the left, thresholds at the right: a threshold sits
        // close to the level it came from, and the two captions must not cover each other.
        caption.color = m.color;
        caption.halign = m.threshold ? vox::HAlign::Right : vox::HAlign::Left;
        p.drawText(m.label, caption, boxes[i]);
    }
}

std::vector<vox::Rect> LevelGraph::captionBoxes(const vox::Rect& r) const {
    const float h = captionSize * 1.3f;
    const float boxW = r.w * 0.5f - 20;
    const float top = r.y + r.h;
    std::vector<vox::Rect> boxes(marks_.size());
    // Each side is laid out from the top down, so a caption moved out of the way goes down.
    std::vector<size_t> order(marks_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return marks_[a].db > marks_[b].db; });
    float lowest[2] = {top, top};  // the bottom of the last caption placed on each side
    for (size_t i : order) {
        const LevelMark& m = marks_[i];
        const float y = r.y + r.h * up(m.db);
        float at = y + 2 + h <= top ? y + 2 : y - 2 - h;
        float& below = lowest[m.threshold ? 1 : 0];
        if (at + h > below) at = below - h;
        at = std::max(at, r.y);
        below = at;
        const float x = m.threshold ? r.x + r.w - 10 - boxW : r.x + 10;
        boxes[i] = {x, at, boxW, h};
    }
    // Captions pushed onto the bottom edge go back up, from the bottom, past one another.
    float floor[2] = {r.y, r.y};
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        vox::Rect& b = boxes[*it];
        float& f = floor[marks_[*it].threshold ? 1 : 0];
        b.y = std::max(b.y, f);
        f = b.y + h;
    }
    return boxes;
}

}  // namespace game
