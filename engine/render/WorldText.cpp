// World text fields and its draw item.
#include "engine/render/WorldText.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/render/DrawList.h"

namespace vox {

// Lists the text's fields for a visitor and, when there is text, adds it to the draw list at its
// object's place and rotation.
void WorldText::visitFields(FieldVisitor& v) {
    v.field("text", text_);
    v.field("size", size_, FieldRange{0.001, 1000});
    v.field("color", color_);
    v.choice("align", align_, {"left", "center", "right"});
    v.field("bold", bold_);
    v.field("sortingOrder", sortingOrder_);
}

void WorldText::collect(DrawList& list) {
    if (text_.empty()) return;
    const Object& o = object();
    Vec3 p = o.position();
    // Only the vertical scale counts, without its sign: size 0.5 at scale -2 draws at 1.
    float k = std::fabs(o.lossyScale().y);
    list.text(text_, p.xy(), p.z, o.rotation(), size_ * k, color_, HAlign(align_), bold_,
              sortingOrder_);
}

}  // namespace vox
