// Entrances of shown objects.
#include "game/shell/ShowEffect.h"

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"

namespace game {

// Ties the object's Animator and an optional sound to being enabled and disabled; either can be
// absent without affecting the other.
void ShowEffect::visitFields(vox::FieldVisitor& v) {
    v.field("myFx", myFx);
    v.field("clip", clip);
}

void ShowEffect::onEnable() {
    if (auto* anim = object().get<vox::Animator>()) {
        anim->setTrigger("in");
        anim->setBool("shown", true);
    }
    if (vox::SoundSource* source = myFx.get(); source && !clip.empty()) source->playOnce(clip);
}

void ShowEffect::onDisable() {
    // Hiding only clears the bool; a sound already started is not stopped here.
    if (auto* anim = object().get<vox::Animator>()) anim->setBool("shown", false);
}

}  // namespace game
