// Image fields and drawing.
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiRect.h"

namespace vox {

// Hands the image's settings to a field visitor and turns them into painter calls. With an empty
// sprite name, drawing is a plain rectangle in the tinted colour, and the fill, slicing and
// rotation settings play no part. Otherwise they travel together in one SpriteStyle.
void Image::visitFields(FieldVisitor& v) {
    v.field("sprite", sprite_);
    v.field("color", color_);
    v.choice("fill", fill_, {"none", "horizontal", "vertical", "radial"});
    v.field("fillAmount", fillAmount_, FieldRange{0, 1});
    v.field("fillOrigin", fillOrigin_, FieldRange{0, 3});
    v.field("fillClockwise", clockwise_);
    v.field("preserveAspect", preserveAspect_);
    v.field("sliced", sliced_);
    v.field("blocksPointer", blocksPointer_);
}

void Image::onEnable() {
    // An unknown name is only logged, and only on enabling; one set later through setSprite()
    // passes unchecked here.
    if (SpriteLibrary* lib = spritesOf(engine()); lib && !sprite_.empty() && !lib->has(sprite_))
        log::warning("unknown sprite '" + sprite_ + "' on " + object().path() +
                     " (not in sprites.json)");
}

void Image::setFillAmount(float amount) {
    // NaN and both infinities become 0, so an infinite amount empties the meter; finite ones are
    // clamped, 1.4 to 1.
    fillAmount_ = std::isfinite(amount) ? clamp01(amount) : 0.0f;
}

void Image::setNativeSize() {
    SpriteLibrary* lib = spritesOf(engine());
    const SpriteDef* def = lib ? lib->find(sprite_) : nullptr;
    // An unknown sprite leaves the object untouched: no UiRect is added for it.
    if (!def) return;
    UiRect* r = object().get<UiRect>();
    if (!r) r = object().add<UiRect>();
    // Native size is the sprite at 100 canvas pixels per unit, whatever it was rasterised at.
    r->setSize({std::round(def->size.x * 100.0f), std::round(def->size.y * 100.0f)});
}

void Image::draw(Painter& p, const Rect& r) {
    Color c = color_ * stateTint_;
    if (sprite_.empty()) {
        p.fillRect(r, c);
        return;
    }
    Rect dst = r;
    if (preserveAspect_) {
        if (const SpriteDef* def = p.sprites().find(sprite_)) {
            float a = def->size.x / def->size.y;
            // Shrinks the side with room to spare and centres it: a 2 by 1 sprite in a 300 by 100
            // rectangle is drawn 200 wide, moved right by 50.
            if (r.w / r.h > a)
                dst.w = r.h * a, dst.x = r.x + (r.w - dst.w) * 0.5f;
            else
                dst.h = r.w / a, dst.y = r.y + (r.h - dst.h) * 0.5f;
        }
    }
    SpriteStyle s;
    s.tint = c;
    s.fill = FillMethod(fill_);
    s.fillAmount = fillAmount_;
    s.fillOrigin = fillOrigin_;
    s.clockwise = clockwise_;
    s.sliced = sliced_;
    s.rotation = object().localRotation();
    p.drawSprite(sprite_, dst, s);
}

}  // namespace vox
