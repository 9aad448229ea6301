// What a procedural sprite is made of: shapes in sprite units (one unit is one world metre),
// painted in order over a transparent picture. content/sprites.json describes them; composites
// are flattened into plain shapes when the file is read.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace vox {

struct SpriteShape {
    enum class Kind { Rect, RoundRect, Circle, Ellipse, Polygon, Line };
    Kind kind = Kind::Rect;
    // Placement in the sprite: local point p lands at at + rotate(p * scale, rotation).
    Vec2 at{};
    float rotation = 0;  // degrees, counter-clockwise
    float scale = 1;
    Vec2 size{1, 1};           // rect, roundrect, ellipse: the full width and height
    float radius = 0.5f;       // circle radius; roundrect corner radius
    std::vector<Vec2> points;  // polygon corners or line points, local
    bool hasFill = false;
    Color fill = Color::white();
    bool gradient = false;  // fill from `fill` at the top to `fill2` at the bottom
    Color fill2 = Color::white();
    bool hasOutline = false;
    Color outline = Color::black();
    float outlineWidth =
        0.04f;  // drawn inside the edge, so it never grows the shape; lines use it as width
};

struct SpriteDef {
    std::string name;
    Vec2 size{1, 1};         // world units
    Vec2 pivot{0.5f, 0.5f};  // the point placed at the object's position, as a fraction of size
    float pixelsPerUnit = 100;
    float border = 0;  // nine-slice border in units: corners keep their size when stretched
    std::vector<SpriteShape> shapes;

    int pixelWidth() const;
    int pixelHeight() const;
};

}  // namespace vox
