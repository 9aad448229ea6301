// Text label fields and drawing.
#include "engine/ui/Text.h"

#include "engine/core/Fields.h"
#include "engine/render/Painter.h"

namespace vox {

// Holds a label's text and look as named fields and, on each draw, copies them into a TextStyle
// for the Painter, which does the layout within the rectangle.
void Text::visitFields(FieldVisitor& v) {
    v.field("text", text_);
    v.field("fontSize", fontSize_, FieldRange{1, 512});
    v.field("color", color_);
    v.choice("align", align_,
             {"top-left", "top", "top-right", "left", "center", "right", "bottom-left", "bottom",
              "bottom-right"});
    v.field("bold", bold_);
    v.field("wrap", wrap_);
    v.field("fit", fit_);
    v.field("shadow", shadow_);
    v.field("shadowOffset", shadowOffset_);
    v.field("blocksPointer", blocksPointer_);
}

void Text::draw(Painter& p, const Rect& r) {
    TextStyle s;
    s.size = fontSize_;
    s.color = color_;
    s.bold = bold_;
    s.wrap = wrap_;
    s.fit = fit_;
    s.shadow = shadow_;
    s.shadowOffset = shadowOffset_;
    // The nine alignments run row by row, three to a row, so the remainder is the column and the
    // quotient the row: right is 5, giving column 2 and row 1. Reordering Align or the choice
    // names breaks this.
    s.halign = HAlign(align_ % 3);
    s.valign = VAlign(align_ / 3);
    p.drawText(text_, s, r);
}

}  // namespace vox
