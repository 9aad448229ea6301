// Camera mapping between the world and the canvas.
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace vox {

// When several active cameras carry the tag, the first one findComponents yields wins; an untagged
// one is only remembered, since a tagged one may still follow.
Camera* Camera::main(const World& world) {
    Camera* first = nullptr;
    for (Camera* c : world.findComponents<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->object().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::visitFields(FieldVisitor& v) {
    v.field("size", size_, FieldRange{0.01, 100000});
    v.field("aspect", aspect_, FieldRange{0, 100});
    v.field("drawBeside", drawBeside_);
    v.field("background", background_);
}

void Camera::setSize(float halfHeight) {
    // Zero, negative, infinite and NaN heights leave the old size in place, because
    // pixelsPerUnit() divides by it.
    if (halfHeight > 0 && std::isfinite(halfHeight)) size_ = halfHeight;
}

Rect Camera::viewport() const {
    float a = aspect();
    float w = float(kCanvasWidth), h = float(kCanvasHeight);
    // The view keeps the canvas's full width or full height and shrinks the other: aspect 4/3
    // gives 1440 × 1080 starting at x = 240.
    if (a > kCanvasAspect)
        h = w / a;
    else
        w = h * a;
    return {(float(kCanvasWidth) - w) * 0.5f, (float(kCanvasHeight) - h) * 0.5f, w, h};
}

Rect Camera::drawnArea() const {
    return drawBeside_ ? Rect::canvas() : viewport();
}

float Camera::pixelsPerUnit() const {
    // At size 5 a full-height view gives 1080 / 10 = 108; aspect 2 lowers the height to 960, so
    // 96.
    return viewport().h / (2.0f * size_);
}

Vec2 Camera::worldToCanvas(Vec2 world) const {
    const Object& o = object();
    // Turning by the negative angle undoes the camera's own rotation; canvasToWorld() reverses
    // these steps in the opposite order, so change both together.
    Vec2 rel = rotate(world - o.position().xy(), -o.rotation());
    return viewport().center() + rel * pixelsPerUnit();
}

Vec2 Camera::canvasToWorld(Vec2 canvas) const {
    const Object& o = object();
    Vec2 rel = (canvas - viewport().center()) / pixelsPerUnit();
    return o.position().xy() + rotate(rel, o.rotation());
}

Rect Camera::viewBounds() const {
    Rect vp = drawnArea();
    Vec2 corners[4] = {vp.min(), {vp.x + vp.w, vp.y}, vp.max(), {vp.x, vp.y + vp.h}};
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 c : corners) {
        Vec2 p = canvasToWorld(c);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Rect::fromMinMax(lo, hi);
}

// Touching edges count, and a turned camera's bounding box exceeds its view, so this can accept
// bounds just outside it.
bool Camera::sees(const Rect& b) const {
    return viewBounds().overlaps(b);
}

}  // namespace vox
