// Button presses, releases and clicks.
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace vox {

// Tracks which pointers hold the button and raises its events from that list. Press fires when the
// first pointer arrives and release when the last one leaves, so two fingers on one button give
// one of each. The tint is worked out again on each change and each frame, which also picks up a
// change of `interactable_`.
void Button::visitFields(FieldVisitor& v) {
    v.field("onClick", onClick_.bindings);
    v.field("onPress", onPress_.bindings);
    v.field("onRelease", onRelease_.bindings);
    v.field("interactable", interactable_);
    v.field("pressedColor", pressedColor_);
    v.field("disabledColor", disabledColor_);
}

void Button::showState() {
    if (Image* img = object().get<Image>())
        img->setStateTint(!interactable_ ? disabledColor_
                          : pressed()    ? pressedColor_
                                         : Color::white());
}

void Button::onFrame() {
    showState();
}

void Button::onDisable() {
    // A hidden button lets go, so whatever it held (walking, say) stops.
    bool held = pressed();
    // Emptied before the event, so release handlers already see the button as not pressed.
    pointers_.clear();
    if (held) onRelease_.raise();
    showState();
}

void Button::click() {
    if (interactable_ && isActiveAndEnabled()) onClick_.raise();
}

void Button::pointerDown(int pointer, Vec2, const Rect&) {
    if (!interactable_) return;
    bool first = pointers_.empty();
    if (std::find(pointers_.begin(), pointers_.end(), pointer) == pointers_.end())
        pointers_.push_back(pointer);
    showState();
    if (first) onPress_.raise();
}

void Button::pointerUp(int pointer, Vec2, const Rect&, bool inside) {
    auto it = std::find(pointers_.begin(), pointers_.end(), pointer);
    // A pointer that isn't in the list raises nothing: its press was refused, or onDisable has
    // already let it go.
    if (it == pointers_.end()) return;
    pointers_.erase(it);
    showState();
    if (!pointers_.empty()) return;
    onRelease_.raise();
    // Checked after the release event, whose handlers may have disabled or hidden the button. With
    // several fingers, only the last one's `inside` counts.
    if (inside && interactable_ && isActiveAndEnabled()) onClick_.raise();
}

// Ends a hold as pointerUp does, but never clicks.
void Button::pointerCancel(int pointer) {
    auto it = std::find(pointers_.begin(), pointers_.end(), pointer);
    if (it == pointers_.end()) return;
    pointers_.erase(it);
    showState();
    if (pointers_.empty()) onRelease_.raise();
}

}  // namespace vox
