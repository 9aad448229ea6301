// Text field editing and drawing.
#include "engine/ui/TextField.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Painter.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/Utf8.h"

namespace vox {

// Edits one line of UTF-8 text at a caret and draws it, scrolled and clipped to its box. focus()
// and endEdit() switch focused_ and tell the UiModule which field has the keyboard; type() and
// key() do nothing without that flag. The caret counts characters while the string is stored in
// bytes, so an edit at the caret goes through utf8::offset first. Changes are stored before
// value-changed is raised, so handlers read the new text.
void TextField::visitFields(FieldVisitor& v) {
    v.field("text", text_);
    v.field("placeholder", placeholder_);
    v.field("characterLimit", limit_, FieldRange{0, 100000});
    v.field("fontSize", fontSize_, FieldRange{1, 512});
    v.field("textColor", textColor_);
    v.field("placeholderColor", placeholderColor_);
    v.field("sprite", sprite_);
    v.field("interactable", interactable_);
    v.field("onValueChanged", onValueChanged_.bindings);
    v.field("onEndEdit", onEndEdit_.bindings);
    v.field("onSubmit", onSubmit_.bindings);
    v.field("focusOnShow", focusOnShow_);
    v.field("keepFocusOnSubmit", keepFocusOnSubmit_);
}

void TextField::onCreate() {
    // Text loaded with the field is cleaned and cut to the limit, unlike text given to setText(),
    // and raises no event.
    text_ = utf8::cleanTyped(text_);
    if (limit_ > 0) text_ = utf8::prefix(text_, size_t(limit_));
    caret_ = length();
}

size_t TextField::length() const {
    return utf8::length(text_);
}

void TextField::setText(std::string t) {
    // While editing, the caret keeps its place unless the new text is shorter: from 7 it drops to
    // 4 in a text of four characters.
    caret_ = std::min(caret_, utf8::length(t));
    if (!focused_) caret_ = utf8::length(t);
    if (t == text_) return;
    text_ = std::move(t);
    onValueChanged_.raise(OpArg::ofString(text_));
}

void TextField::setCharacterLimit(int n) {
    // A negative limit becomes 0, which means none. Text already longer is not cut.
    limit_ = std::max(0, n);
}

void TextField::focus() {
    if (focused_ || !interactable_ || !isActiveAndEnabled()) return;
    focused_ = true;
    caret_ = length();
    focusTime_ = object().world().time().unscaledTime;
    if (UiModule* ui = engine().module<UiModule>()) ui->setFocus(this);
}

void TextField::endEdit() {
    if (!focused_) return;
    // The flag and the keyboard are let go before the event, so a handler may call endEdit() again
    // without effect or focus another field without losing it here.
    focused_ = false;
    allSelected_ = false;
    if (UiModule* ui = engine().module<UiModule>()) ui->setFocus(nullptr);
    onEndEdit_.raise(OpArg::ofString(text_));
}

void TextField::onEnable() {
    if (focusOnShow_) focus();
}

void TextField::onDisable() {
    if (!object().destroying()) {
        endEdit();
        return;
    }
    // A field going away with its scene only lets go of the keyboard.
    focused_ = false;
    if (UiModule* ui = engine().module<UiModule>()) ui->setFocus(nullptr);
}

void TextField::pointerDown(int, Vec2, const Rect&) {
    // A press in a field that has the keyboard puts the caret back at the end of the text.
    if (focused_ && allSelected_) {
        allSelected_ = false;
        caret_ = length();
    }
    focus();
}

void TextField::type(const std::string& typed) {
    if (!focused_) return;
    std::string clean = utf8::cleanTyped(typed);
    // Typing that cleans down to nothing leaves the selection and its text alone.
    if (allSelected_ && !clean.empty()) {
        allSelected_ = false;
        text_.clear();
        caret_ = 0;
    }
    // The inner min keeps the unsigned subtraction from wrapping: with limit 10 and 12 characters
    // present, room is 0. Without a limit the byte count serves, as it is never below the
    // character count.
    size_t room = limit_ > 0 ? size_t(limit_) - std::min(size_t(limit_), length()) : clean.size();
    std::string add = utf8::prefix(clean, room);
    if (add.empty()) return;
    size_t at = utf8::offset(text_, caret_);
    text_.insert(at, add);
    caret_ += utf8::length(add);
    onValueChanged_.raise(OpArg::ofString(text_));
}

bool TextField::key(const InputEvent& e) {
    if (!focused_ || e.type != InputEvent::Type::KeyDown) return false;
    size_t n = length();
    // Any key press drops the selection, even one that edits nothing; only Return may set it again
    // below.
    const bool selected = std::exchange(allSelected_, false);
    switch (e.key) {
        case Key::Backspace:
        case Key::Delete: {
            if (selected && n > 0) {
                text_.clear();
                caret_ = 0;
                onValueChanged_.raise(OpArg::ofString(text_));
                return true;
            }
            bool back = e.key == Key::Backspace;
            // With nothing to remove on that side, the key still counts as handled.
            if (back ? caret_ == 0 : caret_ >= n) return true;
            // With the caret at 3, Backspace removes the character between 2 and 3, Delete the one
            // between 3 and 4.
            size_t from = utf8::offset(text_, back ? caret_ - 1 : caret_);
            size_t to = utf8::offset(text_, back ? caret_ : caret_ + 1);
            text_.erase(from, to - from);
            if (back) --caret_;
            onValueChanged_.raise(OpArg::ofString(text_));
            return true;
        }
        case Key::Left:
            caret_ = caret_ > 0 ? caret_ - 1 : 0;
            return true;
        case Key::Right:
            caret_ = std::min(n, caret_ + 1);
            return true;
        case Key::Home:
            caret_ = 0;
            return true;
        case Key::End:
            caret_ = n;
            return true;
        case Key::Return:
            // Submit while the field still has the keyboard: what it runs may move the focus on.
            onSubmit_.raise(OpArg::ofString(text_));
            // Checked after the event, since a submit handler may have ended the edit or disabled
            // the field; endEdit() then returns at once if focus is already gone.
            if (keepFocusOnSubmit_ && focused_ && isActiveAndEnabled()) {
                allSelected_ = !text_.empty();
                caret_ = length();
            } else {
                endEdit();
            }
            return true;
        case Key::Escape:
            endEdit();
            return true;
        default:
            return true;  // every other key belongs to the field while it is edited
    }
}

void TextField::draw(Painter& p, const Rect& r) {
    SpriteStyle s;
    s.sliced = true;
    s.tint = interactable_ ? Color::white() : Color{0.75f, 0.75f, 0.75f, 1};
    if (sprite_.empty() || !p.drawSprite(sprite_, r, s)) p.fillRect(r, Color{1, 1, 1, 0.95f});
    // The side padding is 30% of the height, up to 24: a box 60 high gets 18.
    float pad = std::min(24.0f, r.h * 0.3f);
    Rect inner{r.x + pad, r.y, std::max(0.0f, r.w - pad * 2), r.h};
    TextStyle t;
    t.size = fontSize_;
    t.halign = HAlign::Left;
    p.setClip(&inner);
    if (text_.empty()) {
        t.color = placeholderColor_;
        // The placeholder goes as soon as the field is focused, even while it is still empty.
        if (!focused_) p.drawText(placeholder_, t, inner);
    } else {
        // A text longer than the box scrolls so that the caret stays in sight.
        float caretX =
            p.measureText(std::string_view(text_).substr(0, utf8::offset(text_, caret_)), t).x;
        // With the caret at 320 in a box 300 wide, the shift is 24, so the caret bar, 3 wide,
        // lands at 296 and stays inside the clip.
        float shift = std::max(0.0f, caretX - inner.w + 4);
        t.color = textColor_;
        if (allSelected_ && focused_) {
            // The selection: a band behind the whole text.
            float w = std::min(p.measureText(text_, t).x, inner.w);
            float h = fontSize_ * 1.2f;
            p.fillRect({inner.x, r.y + (r.h - h) * 0.5f, w, h}, Color{0.56f, 0.79f, 0.98f, 0.8f});
        }
        // Widening the rectangle by the shift keeps its right edge on the box's edge.
        p.drawText(text_, t, {inner.x - shift, inner.y, inner.w + shift, inner.h});
    }
    if (focused_) {
        double now = object().world().time().unscaledTime - focusTime_;
        // The caret shows for the first 0.6 of each second, counted from the moment of focus in
        // unscaled time.
        if (std::fmod(now, 1.0) < 0.6) {
            float caretX =
                p.measureText(std::string_view(text_).substr(0, utf8::offset(text_, caret_)), t).x;
            // Must match the shift used for the text above, or the caret drifts away from its
            // character.
            float shift = std::max(0.0f, caretX - inner.w + 4);
            float h = fontSize_ * 1.1f;
            p.fillRect({inner.x + caretX - shift, r.y + (r.h - h) * 0.5f, 3, h}, textColor_);
        }
    }
    // The clip points at a local rectangle and must not outlast this call.
    p.setClip(nullptr);
}

}  // namespace vox
