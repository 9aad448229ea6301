// A button: a click when a press is released over it; a press and a release for buttons that act
// while held (walking left and right); the pressed look tints the image on its object.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace vox {

class Button : public Selectable {
  public:
    WidgetEvent& onClick() { return onClick_; }
    WidgetEvent& onPress() { return onPress_; }
    WidgetEvent& onRelease() { return onRelease_; }
    bool pressed() const { return !pointers_.empty(); }
    // Clicks from code, as a press and release over the button would.
    void click();

    void visitFields(FieldVisitor& v) override;
    void onFrame() override;
    void onDisable() override;
    void pointerDown(int pointer, Vec2 p, const Rect& r) override;
    void pointerUp(int pointer, Vec2 p, const Rect& r, bool inside) override;
    void pointerCancel(int pointer) override;

  private:
    void showState();
    WidgetEvent onClick_, onPress_, onRelease_;
    Color pressedColor_{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor_{0.62f, 0.62f, 0.62f, 0.6f};
    std::vector<int> pointers_;  // presses holding the button (fingers can share one)
};

}  // namespace vox
