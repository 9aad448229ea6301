// A drifting cloud.
#include "game/modes/football/CloudMove.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace game {

// Drifts the cloud first and then tests whether it is in view, hiding it and sending it back to
// the right when it is not.
void CloudMove::visitFields(vox::FieldVisitor& v) {
    v.field("speedMove", speedMove);
}

void CloudMove::onCreate() {
    spriteRenderer = object().get<vox::SpriteRenderer>();
}

void CloudMove::onFrame() {
    object().translate({-speedMove * object().world().time().deltaTime(), 0, 0});
    vox::SpriteRenderer* r = spriteRenderer.get();
    if (!r) return;
    if (r->inView()) {
        r->setEnabled(true);
        resetPos = false;
        return;
    }
    r->setEnabled(false);
    // At x = 10.5 the cloud is still out of view; without this flag it would be put back there
    // every frame and never drift in.
    if (resetPos) return;
    resetPos = true;
    object().setPosition({kReenterX, object().position().y, 0});
}

}  // namespace game
