// A text label on the UI canvas: UTF-8 (Cyrillic included) in the shipped font, with a size in
// canvas pixels, a colour and an alignment inside its rectangle. Game code sets and reads its
// text; text in the world is WorldText.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/ui/Widget.h"

namespace vox {

class Text : public Widget {
  public:
    enum class Align {
        TopLeft,
        Top,
        TopRight,
        Left,
        Center,
        Right,
        BottomLeft,
        Bottom,
        BottomRight
    };

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    float fontSize() const { return fontSize_; }
    void setFontSize(float px) { fontSize_ = px; }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    Align align() const { return Align(align_); }
    void setAlign(Align a) { align_ = int(a); }
    bool bold() const { return bold_; }
    void setBold(bool on) { bold_ = on; }
    // Shrinks the text to its rectangle when it would run over it (unwrapped text only).
    bool fit() const { return fit_; }
    bool wrap() const { return wrap_; }
    void setFit(bool on) { fit_ = on; }

    void visitFields(FieldVisitor& v) override;
    void draw(Painter& p, const Rect& r) override;
    bool blocksPointer() const override { return blocksPointer_; }

  private:
    std::string text_;
    float fontSize_ = 36;
    Color color_ = Color::white();
    int align_ = int(Align::Center);
    bool bold_ = false;
    bool wrap_ = false;
    bool fit_ = false;  // shrink to fit the rectangle (unwrapped text)
    Color shadow_ = Color::clear();
    Vec2 shadowOffset_{3, -3};
    bool blocksPointer_ = false;
};

}  // namespace vox
