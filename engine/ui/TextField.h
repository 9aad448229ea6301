// A one-line text field: a press gives it the keyboard (SDL text input, the on-screen keyboard on
// phones); typed text goes in at the caret (Cyrillic included), Backspace and Delete remove one
// character, and typing stops at `characterLimit` characters. The limit is for what the player
// types: a text the game sets (a name already stored, say) is kept whole, and typing into it only
// starts again once it is shorter than the limit. Return, Escape or a press elsewhere ends the edit
// and raises end-edit with the text; Return raises submit first, so a form can be sent from the
// keyboard. A field marked `focusOnShow` takes the keyboard whenever it appears (the one field of
// a dialog).
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace vox {

class TextField : public Selectable {
  public:
    const std::string& text() const { return text_; }
    // Sets the text, whole, whatever the limit; raises value-changed if it changed.
    void setText(std::string t);
    int characterLimit() const { return limit_; }
    void setCharacterLimit(int n);
    const std::string& placeholder() const { return placeholder_; }
    WidgetEvent& onValueChanged() { return onValueChanged_; }
    WidgetEvent& onEndEdit() { return onEndEdit_; }
    WidgetEvent& onSubmit() { return onSubmit_; }
    bool focusOnShow() const { return focusOnShow_; }
    // A field marked `keepFocusOnSubmit` keeps the keyboard after Return with its whole text
    // selected, so the next entry is typed over it at once (a promo code after a promo code).
    bool keepFocusOnSubmit() const { return keepFocusOnSubmit_; }
    bool allSelected() const { return allSelected_; }

    bool focused() const { return focused_; }
    void focus();
    // Ends editing: the field lets go of the keyboard and raises end-edit.
    void endEdit();

    // Editing, from the UI module while the field has the keyboard.
    void type(const std::string& utf8);
    bool key(const InputEvent& e);

    void visitFields(FieldVisitor& v) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void draw(Painter& p, const Rect& r) override;
    void pointerDown(int pointer, Vec2 p, const Rect& r) override;

  private:
    size_t length() const;
    std::string text_;
    std::string placeholder_;
    int limit_ = 0;  // 0: no limit
    float fontSize_ = 36;
    Color textColor_{0.1f, 0.1f, 0.14f, 1};
    Color placeholderColor_{0.45f, 0.45f, 0.5f, 1};
    std::string sprite_ = "field";
    WidgetEvent onValueChanged_, onEndEdit_, onSubmit_;
    bool focusOnShow_ = false;
    bool keepFocusOnSubmit_ = false;
    bool allSelected_ = false;  // typing replaces the text, Backspace or Delete clears it
    bool focused_ = false;
    size_t caret_ = 0;  // in characters
    double focusTime_ = 0;
};

}  // namespace vox
