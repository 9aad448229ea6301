// A footballer's tears.
#include "game/modes/football/CryingDisplay.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"

namespace game {

// Compares the animator's flag with the remembered one and switches the objects only on a change;
// a missing animator counts as not crying.
void CryingDisplay::follow(const vox::Animator* anim, int cryHash,
                           const std::vector<vox::ObjectHandle>& objs) {
    bool crying = anim && anim->getBool(cryHash);
    if (crying == crying_) return;
    crying_ = crying;
    if (!crying) {
        hide(objs);
        return;
    }
    for (const vox::ObjectHandle& h : objs)
        if (vox::Object* o = h.get()) o->setActive(true);
}

void CryingDisplay::hide(const std::vector<vox::ObjectHandle>& objs) {
    // The test comes before the decrement, so the unsigned index ends at 0 without wrapping, and
    // an empty list is skipped.
    for (size_t i = objs.size(); i-- > 0;)
        if (vox::Object* o = objs[i].get()) o->setActive(false);
}

}  // namespace game
