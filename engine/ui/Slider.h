// A horizontal slider from a minimum to a maximum, optionally in whole numbers. Dragging it or
// setting its value raises value-changed with the new value, only when the value really changes.
// Non-interactable, and without a handle, it serves as a progress bar.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace vox {

class Slider : public Selectable {
  public:
    float value() const { return value_; }
    // Clamped to the range (and rounded in whole numbers); raises value-changed if it changed.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setRange(float min, float max);
    bool wholeNumbers() const { return whole_; }
    void setWholeNumbers(bool on);
    // 0 … 1 along the range.
    float normalizedValue() const;
    void setNormalizedValue(float t) { setValue(lerp(min_, max_, clamp01(t))); }
    WidgetEvent& onValueChanged() { return onValueChanged_; }
    // Tints of the filled part and of the handle (white: the sprites' own colours).
    Color fillColor() const { return fillColor_; }
    void setFillColor(Color c) { fillColor_ = c; }
    Color handleColor() const { return handleColor_; }
    void setHandleColor(Color c) { handleColor_ = c; }

    void visitFields(FieldVisitor& v) override;
    void onCreate() override;
    void draw(Painter& p, const Rect& r) override;
    bool hit(Vec2 p, const Rect& r) const override;
    void pointerDown(int pointer, Vec2 p, const Rect& r) override;
    void pointerDrag(int pointer, Vec2 p, const Rect& r) override;
    void pointerUp(int pointer, Vec2 p, const Rect& r, bool inside) override;

  private:
    float fit(float v) const;
    void follow(Vec2 p, const Rect& r);
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
    WidgetEvent onValueChanged_;
    std::string trackSprite_ = "slider_track";
    std::string fillSprite_ = "slider_fill";
    std::string handleSprite_ = "slider_knob";
    Color trackColor_ = Color::white();
    Color fillColor_ = Color::white();
    Color handleColor_ = Color::white();
    float handleSize_ = 0;  // pixels; 0: one and a half times the bar's height
    int dragging_ = -100;   // the pointer dragging the handle
};

}  // namespace vox
