// Dropdown choice, list and drawing.
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/render/Painter.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiModule.h"

namespace vox {

// Keeps a list of options with one chosen index, and draws both the closed box and the open list.
// A release inside the box opens the list and registers it with UiModule; listPressed then turns a
// press into a row, closes the list and raises one of two events. Drawing and press handling both
// take their geometry from listRect, so they must divide it into rows the same way.
void Dropdown::visitFields(FieldVisitor& v) {
    v.field("options", options_);
    v.field("value", value_);
    v.field("interactable", interactable_);
    v.field("onValueChanged", onValueChanged_.bindings);
    v.field("fontSize", fontSize_, FieldRange{1, 512});
    v.field("textColor", textColor_);
    v.field("sprite", sprite_);
    v.field("listSprite", listSprite_);
    v.field("listColor", listColor_);
}

int Dropdown::clampIndex(int i) const {
    // The empty case is split off because std::clamp needs its upper bound not to be below its
    // lower one, and here it would be -1.
    return options_.empty() ? 0 : std::clamp(i, 0, int(options_.size()) - 1);
}

void Dropdown::setOptions(std::vector<std::string> options) {
    options_ = std::move(options);
    // With index 4 chosen and three new options, the choice becomes 2, and no event is raised.
    value_ = clampIndex(value_);
}

void Dropdown::addOptions(const std::vector<std::string>& more) {
    options_.insert(options_.end(), more.begin(), more.end());
}

void Dropdown::clearOptions() {
    options_.clear();
    value_ = 0;
}

void Dropdown::setValue(int index) {
    int next = clampIndex(index);
    // Compared after clamping: asking for 9 when the last of three options is already chosen
    // changes nothing and raises nothing.
    if (next == value_) return;
    value_ = next;
    onValueChanged_.raise(OpArg::ofInt(value_));
}

void Dropdown::setValueWithoutNotify(int index) {
    value_ = clampIndex(index);
}

std::string Dropdown::selectedText() const {
    // Clamped again because visitFields exposes value_ directly, without passing through setValue.
    int i = clampIndex(value_);
    return options_.empty() ? std::string() : options_[size_t(i)];
}

void Dropdown::open() {
    if (open_ || !interactable_ || options_.empty()) return;
    open_ = true;
    if (UiModule* ui = engine().module<UiModule>()) ui->setOpenList(this);
}

void Dropdown::close() {
    if (!open_) return;
    open_ = false;
    if (UiModule* ui = engine().module<UiModule>()) ui->setOpenList(nullptr);
}

void Dropdown::onDisable() {
    // A disabled dropdown must not stay registered with UiModule as the open list.
    close();
}

void Dropdown::pointerUp(int, Vec2, const Rect&, bool inside) {
    if (inside && interactable_) open();
}

Rect Dropdown::listRect() const {
    Rect r = rect();
    // Rows are at least 1.6 times the font size: a 40 high box with size 32 text gets rows of
    // 51.2.
    float itemH = std::max(r.h, fontSize_ * 1.6f);
    float h = itemH * float(options_.size());
    Rect list{r.x, r.y - h, r.w, h};
    // Opens upwards when there is no room below.
    if (list.y < 0) list.y = r.y + r.h;
    // A list that would pass the top is pulled down to end there. One taller than the canvas
    // starts at 0 and runs off the top.
    if (list.y + list.h > float(kCanvasHeight))
        list.y = std::max(0.0f, float(kCanvasHeight) - list.h);
    return list;
}

void Dropdown::listPressed(Vec2 p) {
    Rect list = listRect();
    if (list.contains(p) && !options_.empty()) {
        float itemH = list.h / float(options_.size());
        // Rows count from the top while y grows upwards. For three rows of 50 from y 100 to 250, a
        // press at 190 gives 60 / 50, row 1; one at exactly 100 would give 3, which clamps to 2.
        int row = clampIndex(int((list.y + list.h - p.y) / itemH));
        // Closed before either event is raised, so handlers see a closed list and may open it
        // again.
        close();
        // setValue stays silent for an unchanged index, so this case needs its own event.
        if (row == value_) {
            onSameOptionChosen_.raise(OpArg::ofInt(value_));
        } else {
            setValue(row);
        }
        return;
    }
    close();
}

void Dropdown::draw(Painter& p, const Rect& r) {
    SpriteStyle s;
    s.sliced = true;
    s.tint = interactable_ ? Color::white() : Color{0.7f, 0.7f, 0.7f, 1};
    if (sprite_.empty() || !p.drawSprite(sprite_, r, s)) p.fillRect(r, Color{1, 1, 1, 0.9f});
    TextStyle t;
    t.size = fontSize_;
    t.color = textColor_;
    t.halign = HAlign::Left;
    float pad = std::min(24.0f, r.h * 0.35f);
    // The width leaves room for padding on both sides and for the arrow: a 60 high box gives up 42
    // and 36.
    p.drawText(selectedText(), t, {r.x + pad, r.y, r.w - pad * 2 - r.h * 0.6f, r.h});
    t.halign = HAlign::Right;
    p.drawText(open_ ? "▲" : "▼", t, {r.x, r.y, r.w - pad, r.h});
}

void Dropdown::drawList(Painter& p) {
    if (!open_ || options_.empty()) return;
    Rect list = listRect();
    SpriteStyle s;
    s.sliced = true;
    s.tint = listColor_;
    if (listSprite_.empty() || !p.drawSprite(listSprite_, list, s))
        p.fillRect(list, Color{1, 1, 1, 0.97f});
    float itemH = list.h / float(options_.size());
    float pad = std::min(24.0f, itemH * 0.35f);
    TextStyle t;
    t.size = fontSize_;
    t.color = textColor_;
    t.halign = HAlign::Left;
    for (size_t i = 0; i < options_.size(); ++i) {
        // Row 0 is the top one, matching the row arithmetic in listPressed.
        Rect row{list.x, list.y + list.h - itemH * float(i + 1), list.w, itemH};
        if (int(i) == value_)
            p.fillRect({row.x + 14, row.y + 4, row.w - 28, row.h - 8}, highlight_);
        p.drawText(options_[i], t, {row.x + pad, row.y, row.w - pad * 2, row.h});
    }
}

}  // namespace vox
