// A picture on the canvas: a sprite of sprites.json (or a plain colour without one) stretched
// over the widget's rectangle, with a tint and an optional fill (horizontal, vertical or radial)
// for meters and progress.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Widget.h"

namespace vox {

class Image : public Widget {
  public:
    enum class Fill { None, Horizontal, Vertical, Radial };

    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string name) { sprite_ = std::move(name); }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    Fill fillMethod() const { return Fill(fill_); }
    void setFillMethod(Fill f) { fill_ = int(f); }
    float fillAmount() const { return fillAmount_; }
    // Clamped to 0 … 1.
    void setFillAmount(float amount);
    // Sizes the rectangle to the sprite's own pixels (100 canvas pixels per sprite unit at the
    // sprite's usual pixels-per-unit).
    void setNativeSize();
    // A tint on top of the colour, for widgets that show a state through this image (a pressed
    // button).
    void setStateTint(Color c) { stateTint_ = c; }

    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void draw(Painter& p, const Rect& r) override;
    bool blocksPointer() const override { return blocksPointer_; }

  protected:
    std::string sprite_;
    Color color_ = Color::white();
    Color stateTint_ = Color::white();
    int fill_ = 0;
    float fillAmount_ = 1;
    int fillOrigin_ = 0;
    bool clockwise_ = true;
    bool preserveAspect_ = false;
    bool sliced_ = true;
    bool blocksPointer_ = true;
};

}  // namespace vox
