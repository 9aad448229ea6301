// Survivors of scene loads.
#include "game/shell/DoNotDestroy.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

namespace {
// Survival belongs to the root of a hierarchy.
bool survives(const vox::Object& o) {
    const vox::Object* root = &o;
    while (root->parent()) root = root->parent();
    return root->survivesSceneLoad();
}
}  // namespace

void DoNotDestroy::onCreate() {
    vox::Object& self = object();
    vox::World& world = self.world();
    // A survivor of the same name came from an earlier visit of this scene: it is the one kept.
    for (vox::Object* o : world.objects()) {
        if (o == &self || o->destroying() || !survives(*o)) continue;
        if (o->name() == self.name() && o->get<DoNotDestroy>()) {
            world.destroy(&self);
            return;
        }
    }
    world.markSurvivor(&self);
}

}  // namespace game
