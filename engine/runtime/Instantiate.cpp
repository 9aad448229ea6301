// Template copies through the scene loader.
#include "engine/runtime/Instantiate.h"

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"

namespace vox {

static Object* build(const TemplateRef& tpl, Object* parent) {
    if (tpl.empty()) {
        log::error("cannot copy an empty template reference");
        return nullptr;
    }
    Engine& e = engine();
    SceneLoader loader(e.world(), e.content());
    Result<Object*> o = loader.buildTemplate(tpl.name, parent);
    if (!o) {
        log::error(o.error().text());
        return nullptr;
    }
    return *o;
}

static Object* enter(Object* o) {
    if (o) engine().world().enterStaged({o->handle()});
    return o;
}

Object* instantiate(const TemplateRef& tpl, Object* parent) { return enter(build(tpl, parent)); }

Object* instantiate(const TemplateRef& tpl, Vec3 position, float rotation, Object* parent) {
    Object* o = build(tpl, parent);
    if (o) {
        o->setPosition(position);
        o->setRotation(rotation);
    }
    return enter(o);
}

}  // namespace vox
