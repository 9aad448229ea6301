// Text standing in the world (a score painted over the scene): its size is in world units, so it
// moves and scales with the camera's view like any sprite.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderable.h"

namespace vox {

class WorldText : public Renderable {
  public:
    void visitFields(FieldVisitor& v) override;
    void collect(DrawList& list) override;

    const std::string& text() const { return text_; }
    void setText(std::string t) { text_ = std::move(t); }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float size() const { return size_; }
    void setSize(float units) { size_ = units; }

  private:
    std::string text_;
    float size_ = 0.5f;  // height of the em box in world units
    Color color_ = Color::white();
    int align_ = 1;  // left, center, right
    bool bold_ = false;
};

}  // namespace vox
