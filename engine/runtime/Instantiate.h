// Copies of object templates at run time. The copy's behaviours get onCreate at once.
#pragma once

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace vox {

class Object;
class World;

// A copy in `world`, at the template's own placement (under `parent`, keeping that placement as
// local).
Object* instantiate(World& world, const TemplateRef& tpl, Object* parent = nullptr);
// A copy in `world` at a world position and rotation.
Object* instantiate(World& world, const TemplateRef& tpl, Vec3 position, float rotation,
                    Object* parent = nullptr);

}  // namespace vox
