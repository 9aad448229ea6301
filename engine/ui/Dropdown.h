// A dropdown: a box showing the chosen option; a click opens the list over everything else, a
// click on an option chooses it (value-changed with its index when the choice changes) and a
// click anywhere else closes the list.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace vox {

class Dropdown : public Selectable {
  public:
    const std::vector<std::string>& options() const { return options_; }
    void setOptions(std::vector<std::string> options);
    void addOptions(const std::vector<std::string>& more);
    void clearOptions();
    int value() const { return value_; }
    // Chooses an option by index (clamped); raises value-changed if the choice changed.
    void setValue(int index);
    void setValueWithoutNotify(int index);
    // The chosen option's text ("" with no options).
    std::string selectedText() const;
    WidgetEvent& onValueChanged() { return onValueChanged_; }
    // The player picked, from the open list, the option that was already chosen (value-changed
    // does not fire then); with its index. A chooser can take it as "start this one again".
    WidgetEvent& onSameOptionChosen() { return onSameOptionChosen_; }

    bool isOpen() const { return open_; }
    void open();
    void close();

    void visitFields(FieldVisitor& v) override;
    void onDisable() override;
    void draw(Painter& p, const Rect& r) override;
    void pointerUp(int pointer, Vec2 p, const Rect& r, bool inside) override;

    // The open list, drawn over every widget; a press lands on it first.
    Rect listRect() const;
    void drawList(Painter& p);
    // A press while the list is open: chooses the option under it or closes the list.
    void listPressed(Vec2 p);

  private:
    int clampIndex(int i) const;
    std::vector<std::string> options_;
    int value_ = 0;
    WidgetEvent onValueChanged_;
    WidgetEvent onSameOptionChosen_;
    float fontSize_ = 32;
    Color textColor_{0.12f, 0.12f, 0.16f, 1};
    std::string sprite_ = "field";
    std::string listSprite_ = "panel";
    Color listColor_ = Color::white();
    Color highlight_{0.35f, 0.6f, 0.95f, 0.35f};
    bool open_ = false;
};

}  // namespace vox
