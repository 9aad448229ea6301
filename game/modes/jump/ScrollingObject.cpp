// Constant sideways glide, stopped when the play-through is over.
#include "game/modes/jump/ScrollingObject.h"

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/Body.h"
#include "game/modes/jump/GameManager.h"

namespace game {

// Sets the body's velocity once at the start and zeroes it in each frame that finds GameOver true.
// Nothing here restores the speed, so clearing the flag later does not set it moving again.
void ScrollingObject::visitFields(vox::FieldVisitor& v) {
    v.field("scrollSpeed", scrollSpeed);
}

void ScrollingObject::onStart() {
    rb_ = object().get<vox::Body>();
    if (rb_) rb_->setVelocity({scrollSpeed, 0});
}

void ScrollingObject::onFrame() {
    GameManager* run = GameManager::_instance.get();
    if (run && run->GameOver && rb_) rb_->setVelocity({0, 0});
}

}  // namespace game
