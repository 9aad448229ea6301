// The world camera: an orthographic view of `size` units above and below its object's position,
// `aspect` times as wide as high, over a background colour. Its view sits centred on the canvas;
// an aspect other than the canvas's leaves dark bands at the sides (or top and bottom), unless the
// camera draws beside its view: then the world simply goes on into the bands, at the same scale,
// and the aspect only says how much of it the scene is laid out for.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Canvas.h"

namespace vox {

class World;

class Camera : public Component {
  public:
    static constexpr float kCanvasAspect = float(kCanvasWidth) / float(kCanvasHeight);

    // The camera the world is drawn with: the active one tagged "MainCamera", else the first
    // active one; nullptr when the scene has none.
    static Camera* main(const World& world);

    void visitFields(FieldVisitor& v) override;

    float size() const { return size_; }
    void setSize(float halfHeight);
    // Width over height of the view; the canvas's own aspect unless one was set.
    float aspect() const { return aspect_ > 0 ? aspect_ : kCanvasAspect; }
    // 0 or less goes back to the canvas's aspect.
    void setAspect(float a) { aspect_ = a > 0 ? a : 0; }
    void resetAspect() { aspect_ = 0; }
    Color background() const { return background_; }
    void setBackground(Color c) { background_ = c; }

    // Where the view lands on the canvas, in canvas pixels.
    Rect viewport() const;
    // What is drawn: the view, or the whole canvas when the camera draws beside its view.
    Rect drawnArea() const;
    bool drawsBeside() const { return drawBeside_; }
    void setDrawsBeside(bool on) { drawBeside_ = on; }
    // Canvas pixels per world unit.
    float pixelsPerUnit() const;
    Vec2 worldToCanvas(Vec2 world) const;
    Vec2 canvasToWorld(Vec2 canvas) const;
    // The world rectangle the camera draws (its bounding box when the camera is turned).
    Rect viewBounds() const;
    // Whether world bounds touch the view: the test for "is this renderer on screen".
    bool sees(const Rect& worldBounds) const;

  private:
    float size_ = 5;
    float aspect_ = 0;
    bool drawBeside_ = false;
    Color background_{0.17f, 0.29f, 0.44f, 1};
};

}  // namespace vox
