// A UI element on the canvas. Widgets draw themselves in the UI pass in hierarchy order (a parent
// before its children) and, when they block the pointer, take presses: the topmost one under
// the pointer wins, and the press goes to the nearest interactive widget on its object or above.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Canvas.h"

namespace vox {

class Painter;

class Widget : public Component {
  public:
    // The widget's rectangle on the canvas now.
    Rect rect() const;

    virtual void draw(Painter&, const Rect&) {}
    // Whether presses on this widget stop here (and do not reach what lies under it).
    virtual bool blocksPointer() const { return false; }
    virtual bool hit(Vec2 p, const Rect& r) const { return r.contains(p); }

    // Interactive widgets (buttons, sliders, dropdowns, text fields) take presses.
    virtual bool interactive() const { return false; }
    virtual void pointerDown(int, Vec2, const Rect&) {}
    virtual void pointerDrag(int, Vec2, const Rect&) {}
    // `inside`: the pointer was released over the widget.
    virtual void pointerUp(int, Vec2, const Rect&, bool) {}
    // The press is over without a release (the widget was hidden, or its scene went away).
    virtual void pointerCancel(int) {}
};

}  // namespace vox
