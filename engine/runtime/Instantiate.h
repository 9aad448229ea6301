// Copies of object templates at run time. The copy's behaviours get onCreate at once.
#pragma once

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace vox {

class Object;

// A copy at the template's own placement (under `parent`, keeping that placement as local).
Object* instantiate(const TemplateRef& tpl, Object* parent = nullptr);
// A copy at a world position and rotation.
Object* instantiate(const TemplateRef& tpl, Vec3 position, float rotation, Object* parent = nullptr);

}  // namespace vox
