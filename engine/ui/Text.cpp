// Text label fields.
#include "engine/ui/Text.h"

#include "engine/core/Fields.h"

namespace vox {

void Text::visitFields(FieldVisitor& v) { v.field("text", text_); }

}  // namespace vox
