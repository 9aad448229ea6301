// Slider value, dragging and drawing.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/render/Painter.h"

namespace vox {

// Keeps a value inside a range, turns pointer positions into values and draws the value as a bar
// with a handle. Changes from code and from dragging meet in setValue, which passes them through
// fit and raises the event, while setValueWithoutNotify and onCreate use fit alone. A press stores
// its pointer in dragging_, and drags count only for that pointer until its release. hit and draw
// work out the handle's size by the same rule, so the two must be changed together.
void Slider::visitFields(FieldVisitor& v) {
    v.field("minValue", min_);
    v.field("maxValue", max_);
    v.field("wholeNumbers", whole_);
    v.field("value", value_);
    v.field("interactable", interactable_);
    v.field("onValueChanged", onValueChanged_.bindings);
    v.field("track", trackSprite_);
    v.field("fill", fillSprite_);
    v.field("handle", handleSprite_);
    v.field("trackColor", trackColor_);
    v.field("fillColor", fillColor_);
    v.field("handleColor", handleColor_);
    v.field("handleSize", handleSize_, FieldRange{0, 2000});
}

void Slider::onCreate() {
    // A scene's value outside its range is brought inside, quietly.
    if (max_ < min_) std::swap(min_, max_);
    // The bounds are put in order first because fit falls back to min_ for a value that is not
    // finite, and normalizedValue gives 0 unless max_ is above min_.
    value_ = fit(value_);
}

float Slider::fit(float v) const {
    if (!std::isfinite(v)) v = min_;
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    if (whole_) v = std::round(v);
    return v;
}

void Slider::setValue(float v) {
    float next = fit(v);
    // Compares after fitting, so small drags in whole numbers stay silent: on 0 to 10, positions
    // 0.52 and 0.54 both fit to 5, and only the first can raise the event.
    if (next == value_) return;
    value_ = next;
    onValueChanged_.raise(OpArg::ofFloat(value_));
}

void Slider::setValueWithoutNotify(float v) {
    value_ = fit(v);
}

void Slider::setRange(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    min_ = std::min(min, max);
    max_ = std::max(min, max);
    // Fits the old value to the new bounds and raises the event only if it had to move: 8 becomes
    // 5 when the range shrinks to 0 to 5.
    setValue(value_);
}

void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    setValue(value_);
}

float Slider::normalizedValue() const {
    // An empty range gives 0 here rather than a division by zero.
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

bool Slider::hit(Vec2 p, const Rect& r) const {
    // The handle stands out of a thin bar; it can be caught by its edge too.
    float hs = handleSize_ > 0 ? handleSize_ : r.h * 1.5f;
    // The overhang of the handle above and below the bar: with a height of 20 and the default
    // size, hs is 30 and the area grows by 5 on each side. The max stops a handle smaller than the
    // bar from shrinking the area.
    float grow = std::max(0.0f, (hs - r.h) * 0.5f);
    return Rect{r.x - grow, r.y - grow, r.w + grow * 2, r.h + grow * 2}.contains(p);
}

void Slider::follow(Vec2 p, const Rect& r) {
    if (r.w <= 0) return;
    // The position is absolute, so a press moves the handle straight there. Points beyond either
    // end are clamped by setNormalizedValue.
    setNormalizedValue((p.x - r.x) / r.w);
}

void Slider::pointerDown(int pointer, Vec2 p, const Rect& r) {
    if (!interactable_) return;
    // A second finger pressing the slider takes the drag over; moves of the first are then
    // ignored.
    dragging_ = pointer;
    follow(p, r);
}

void Slider::pointerDrag(int pointer, Vec2 p, const Rect& r) {
    if (interactable_ && pointer == dragging_) follow(p, r);
}

void Slider::pointerUp(int pointer, Vec2, const Rect&, bool) {
    if (pointer == dragging_) dragging_ = -100;
}

void Slider::draw(Painter& p, const Rect& r) {
    float t = clamp01(normalizedValue());
    Color dim =
        interactable_ || handleSprite_.empty() ? Color::white() : Color{0.7f, 0.7f, 0.7f, 1};
    SpriteStyle s;
    s.sliced = true;
    s.tint = trackColor_ * dim;
    if (trackSprite_.empty() || !p.drawSprite(trackSprite_, r, s))
        p.fillRect(r, Color{0, 0, 0, 0.4f} * trackColor_);
    // The fill is the track's own shape cut at the value, so rounded ends stay rounded.
    s.tint = fillColor_ * dim;
    s.sliced = false;
    s.fill = FillMethod::Horizontal;
    s.fillAmount = t;
    if (t > 0 && (fillSprite_.empty() || !p.drawSprite(fillSprite_, r, s)))
        p.fillRect({r.x, r.y, r.w * t, r.h}, Color{0.3f, 0.75f, 0.35f, 1} * fillColor_);
    if (handleSprite_.empty()) return;
    float hs = handleSize_ > 0 ? handleSize_ : r.h * 1.5f;
    // The handle is centred on the value, so at 0 and 1 half of it stands out past the end of the
    // bar.
    Rect h{r.x + r.w * t - hs * 0.5f, r.y + r.h * 0.5f - hs * 0.5f, hs, hs};
    SpriteStyle k;
    k.tint = handleColor_ * dim;
    if (!p.drawSprite(handleSprite_, h, k)) p.drawCircle(h.center(), hs * 0.5f, handleColor_);
}

}  // namespace vox
