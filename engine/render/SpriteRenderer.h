// Shows a sprite of content/sprites.json at its object's position, rotation and scale, with a
// tint, flips and a sorting order. Turning it off (setEnabled(false)) hides it.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Canvas.h"
#include "engine/render/Renderable.h"

namespace vox {

// What a sprite renderer shows this frame.
struct SpriteLook {
    const std::string* sprite = nullptr;
    Color tint = Color::white();
};

class SpriteRenderer : public Renderable {
  public:
    void visitFields(FieldVisitor& v) override;
    void collect(DrawList& list) override;
    void onEnable() override;

    const std::string& sprite() const { return sprite_; }
    void setSprite(std::string name) { sprite_ = std::move(name); }
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void setFlipX(bool on) { flipX_ = on; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool on) { flipY_ = on; }

    // The one place that decides the sprite and tint drawn: the renderer's own, as changed by
    // whatever animates the object.
    SpriteLook look() const;
    // World bounding box of the sprite as drawn now (also while the renderer is off).
    Rect bounds() const;
    // The main camera's view test of these bounds, whether or not the renderer is on: what a
    // scenery piece asks to know when to hide itself and when to show itself again.
    bool inView() const;
    // Drawn and in view: on, active, and inView().
    bool isVisible() const;

  private:
    std::string sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace vox
