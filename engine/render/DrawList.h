// One frame's world drawing: sprites, world-space text and round particles, each with its
// sorting order. Sorted by order, then farther (larger z) first, then in the order they came, so
// equal settings always draw the same way.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Painter.h"

namespace vox {

struct DrawItem {
    enum class Kind { Sprite, Text, Circle };
    Kind kind = Kind::Sprite;
    int order = 0;
    float z = 0;
    uint32_t seq = 0;
    std::string_view name;  // sprite name or text; owned by the component, valid while drawing
    Vec2 position{};     // world units: the sprite's pivot, the text's anchor, the circle's centre
    float rotation = 0;  // degrees
    Vec2 scale{1, 1};    // sprite scale; text: size in units (x); circle: radius (x)
    Color color = Color::white();
    bool flipX = false, flipY = false;
    HAlign halign = HAlign::Center;
    bool bold = false;
};

class DrawList {
  public:
    void clear() { items_.clear(); }
    void sprite(std::string_view name, Vec2 pos, float z, float rotation, Vec2 scale, Color tint,
                bool flipX, bool flipY, int order) {
        DrawItem d;
        d.kind = DrawItem::Kind::Sprite;
        d.name = name, d.position = pos, d.z = z, d.rotation = rotation, d.scale = scale;
        d.color = tint, d.flipX = flipX, d.flipY = flipY, d.order = order;
        push(d);
    }
    void text(std::string_view text, Vec2 pos, float z, float rotation, float size, Color color,
              HAlign h, bool bold, int order) {
        DrawItem d;
        d.kind = DrawItem::Kind::Text;
        d.name = text, d.position = pos, d.z = z, d.rotation = rotation, d.scale = {size, size};
        d.color = color, d.halign = h, d.bold = bold, d.order = order;
        push(d);
    }
    // A filled circle in world units: particles and other simple effects.
    void circle(Vec2 center, float z, float radius, Color color, int order) {
        DrawItem d;
        d.kind = DrawItem::Kind::Circle;
        d.position = center, d.z = z, d.scale = {radius, radius}, d.color = color, d.order = order;
        push(d);
    }
    void sort() {
        std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
            if (a.order != b.order) return a.order < b.order;
            if (a.z != b.z) return a.z > b.z;
            return a.seq < b.seq;
        });
    }
    const std::vector<DrawItem>& items() const { return items_; }
    size_t size() const { return items_.size(); }

  private:
    void push(DrawItem& d) {
        d.seq = uint32_t(items_.size());
        items_.push_back(d);
    }
    std::vector<DrawItem> items_;
};

}  // namespace vox
