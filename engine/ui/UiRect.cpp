// Rectangles of UI objects.
#include "engine/ui/UiRect.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace vox {

void UiRect::visitFields(FieldVisitor& v) {
    v.field("anchorMin", anchorMin_);
    v.field("anchorMax", anchorMax_);
    v.field("pivot", pivot_);
    v.field("size", size_);
    v.field("order", order_);
    // One "anchor" sets both corners: the common case of a widget pinned to one point.
    Vec2 anchor = anchorMin_;
    v.field("anchor", anchor);
    // Applied only when the visitor changed it, so a pass that leaves "anchor" alone keeps anchors
    // that are apart.
    if (!(anchor == anchorMin_)) anchorMin_ = anchorMax_ = anchor;
}

void UiRect::setObjectActive(bool on) {
    object().setActive(on);
}

UiRect::Placement UiRect::placeIn(const Object& o, const Placement& parent, bool ownScale) {
    const UiRect* r = o.get<UiRect>();
    // The object's own position and scale are ignored here too.
    if (!r) return parent;
    const Rect& P = parent.rect;
    float s = parent.scale;
    Vec2 lo{P.x + P.w * r->anchorMin_.x, P.y + P.h * r->anchorMin_.y};
    Vec2 hi{P.x + P.w * r->anchorMax_.x, P.y + P.h * r->anchorMax_.y};
    Vec3 lp = o.localPosition();
    Vec3 ls = ownScale ? o.localScale() : Vec3{1, 1, 1};
    // With anchors 0 and 1 in a 200 wide parent at scale 1, a size of -20 gives 180; a centred
    // pivot then puts the left edge at 10.
    Vec2 size = (hi - lo) + r->size_ * s;
    size = {size.x * std::fabs(ls.x), size.y * std::fabs(ls.y)};
    Vec2 at =
        lo + Vec2{(hi.x - lo.x) * r->pivot_.x, (hi.y - lo.y) * r->pivot_.y} + Vec2{lp.x, lp.y} * s;
    Placement out;
    out.rect = {at.x - size.x * r->pivot_.x, at.y - size.y * r->pivot_.y, size.x, size.y};
    // Children inherit the vertical scale alone: a scale of (2, 1) widens this rectangle but
    // leaves their sizes and offsets unscaled.
    out.scale = s * std::fabs(ls.y);
    return out;
}

UiRect::Placement UiRect::place(const Object& o) {
    // Recursion ends at a root, which is placed in the default: the whole canvas at scale 1.
    Placement parent;
    if (Object* p = o.parent()) parent = place(*p);
    return placeIn(o, parent);
}

}  // namespace vox
