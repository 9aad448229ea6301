// Where a UI object sits on the canvas: anchors in its parent's rectangle (the whole canvas for
// a root), a pivot, a size, and its object's position as the offset from the anchors, in canvas
// pixels. Anchors apart stretch the rectangle with the parent. A UI object without a UiRect
// fills its parent.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Canvas.h"

namespace vox {

class Object;

class UiRect : public Component {
  public:
    void visitFields(FieldVisitor& v) override;

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchors(Vec2 min, Vec2 max) { anchorMin_ = min, anchorMax_ = max; }
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 p) { pivot_ = p; }
    Vec2 size() const { return size_; }
    void setSize(Vec2 s) { size_ = s; }
    // Root UI objects draw in this order (then in the order they were made).
    int order() const { return order_; }
    void setOrder(int o) { order_ = o; }
    // Shows or hides this object: what a button binds to open or close a screen.
    void setObjectActive(bool on);

    // An object's rectangle on the canvas, and the scale its children inherit.
    struct Placement {
        Rect rect = Rect::canvas();
        float scale = 1;
    };
    static Placement place(const Object& o);
    // The child's placement inside a parent already placed; without `ownScale`, as if the
    // object's own scale were 1 (its pivot stays where it is at any scale).
    static Placement placeIn(const Object& o, const Placement& parent, bool ownScale = true);

  private:
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 size_{100, 100};
    int order_ = 0;
};

}  // namespace vox
