// Template copies through the scene loader.
#include "engine/runtime/Instantiate.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"

namespace vox {

// Both overloads run build first and enter last, and the copy reaches the world's staged entry
// only in between those two. A failed build is logged and passes through enter as null, so callers
// must test the result.
static Object* build(World& world, const TemplateRef& tpl, Object* parent) {
    if (tpl.empty()) {
        log::error("cannot copy an empty template reference");
        return nullptr;
    }
    SceneLoader loader(world, world.engine().content());
    Result<Object*> o = loader.buildTemplate(tpl.name, parent);
    if (!o) {
        log::error(o.error().text());
        return nullptr;
    }
    return *o;
}

static Object* enter(World& world, Object* o) {
    if (o) world.enterStaged({o->handle()});
    return o;
}

Object* instantiate(World& world, const TemplateRef& tpl, Object* parent) {
    return enter(world, build(world, tpl, parent));
}

Object* instantiate(World& world, const TemplateRef& tpl, Vec3 position, float rotation,
                    Object* parent) {
    Object* o = build(world, tpl, parent);
    if (o) {
        // Placed before enter, so that behaviours called on entry already find the copy at the
        // requested position and rotation.
        o->setPosition(position);
        o->setRotation(rotation);
    }
    return enter(world, o);
}

}  // namespace vox
