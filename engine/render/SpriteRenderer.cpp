// Sprite renderer: bounds, the view test and its draw item.
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/runtime/Engine.h"

namespace vox {

void SpriteRenderer::visitFields(FieldVisitor& v) {
    v.field("sprite", sprite_);
    v.field("sortingOrder", sortingOrder_);
    v.field("color", color_);
    v.field("flipX", flipX_);
    v.field("flipY", flipY_);
}

// Only warns, and only about the renderer's own sprite: names set later or swapped in by an
// animator are not checked here.
void SpriteRenderer::onEnable() {
    if (SpriteLibrary* lib = spritesOf(engine()); lib && !sprite_.empty() && !lib->has(sprite_))
        log::warning("unknown sprite '" + sprite_ + "' on " + object().path() +
                     " (not in sprites.json)");
}

// The returned pointer refers to a string held by this renderer or its animator, so use it at once
// and don't store it.
SpriteLook SpriteRenderer::look() const {
    // An animator on the same object may swap the sprite and tint it while a state holds.
    if (const Animator* a = object().get<Animator>()) {
        const std::string& swap = a->spriteOverride();
        // An empty override keeps the renderer's own sprite, while the tint multiplies the colour
        // either way.
        return SpriteLook{swap.empty() ? &sprite_ : &swap, color_ * a->tint()};
    }
    return SpriteLook{&sprite_, color_};
}

Rect SpriteRenderer::bounds() const {
    const Object& o = object();
    Vec2 pos = o.position().xy();
    SpriteLook l = look();
    SpriteLibrary* lib = spritesOf(engine());
    const SpriteDef* def = lib && l.sprite ? lib->find(*l.sprite) : nullptr;
    // With no library or an unknown name, the bounds shrink to a point at the object's position.
    if (!def) return {pos.x, pos.y, 0, 0};
    Vec3 s = o.lossyScale();
    Vec2 size{def->size.x * std::fabs(s.x), def->size.y * std::fabs(s.y)};
    Vec2 pivot = def->pivot;
    // A negative scale mirrors just as a flip does, and the two together cancel out. A pivot of
    // 0.25 with scale -1 and no flip becomes 0.75.
    if ((s.x < 0) != flipX_) pivot.x = 1 - pivot.x;
    if ((s.y < 0) != flipY_) pivot.y = 1 - pivot.y;
    Vec2 lo{-pivot.x * size.x, -pivot.y * size.y};
    Vec2 hi = lo + size;
    Vec2 corners[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    // The corners are offsets from the pivot, so they turn about the object's position; a 2 by 1
    // sprite turned a quarter gets bounds 1 by 2.
    float r = o.rotation();
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (Vec2 c : corners) {
        Vec2 p = pos + rotate(c, r);
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Rect::fromMinMax(mn, mx);
}

// Without a main camera nothing counts as in view.
bool SpriteRenderer::inView() const {
    Camera* cam = Camera::main(object().world());
    return cam && cam->sees(bounds());
}

bool SpriteRenderer::isVisible() const {
    return isActiveAndEnabled() && inView();
}

// Makes no view or enabled test of its own. The scale keeps its sign and is passed beside the
// flips, where bounds() folds both into the pivot.
void SpriteRenderer::collect(DrawList& list) {
    SpriteLook l = look();
    if (!l.sprite || l.sprite->empty()) return;
    const Object& o = object();
    Vec3 p = o.position();
    Vec3 s = o.lossyScale();
    list.sprite(*l.sprite, p.xy(), p.z, o.rotation(), {s.x, s.y}, l.tint, flipX_, flipY_,
                sortingOrder_);
}

}  // namespace vox
