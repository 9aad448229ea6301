// The first runs' hint sign.
#include "game/modes/jump/FirstRunHint.h"

#include "engine/store/ProgressStore.h"
#include "game/modes/jump/VoiceJump.h"
#include "game/shell/StoredCounter.h"

namespace game {

// The stored count decides at the start whether the sign goes up; while it is up, each frame polls
// VoiceJump for the first jump, which hides it and adds one to the count.
void FirstRunHint::visitFields(vox::FieldVisitor& v) {
    v.field("hint", hint);
    v.field("runs", runs, vox::FieldRange{0, 1000});
}

void FirstRunHint::onStart() {
    // With runs at 3, a stored count of 2 still shows the sign and 3 does not.
    show(vox::progressStore(engine()).readInt(kKey, 0) < runs);
}

void FirstRunHint::onFrame() {
    if (!showing_) return;
    const VoiceJump* jumper = VoiceJump::_instance.get();
    if (!jumper || !jumper->hasJumped()) return;
    // This clears showing_, so later frames return early and the run is counted once.
    show(false);
    int32_t count = vox::progressStore(engine()).readInt(kKey, 0);
    StoredCounter(vox::progressStore(engine()), count, kKey).add(1);
}

void FirstRunHint::show(bool on) {
    showing_ = on;
    if (vox::Object* h = hint.get(); h && h->activeSelf() != on) h->setActive(on);
}

}  // namespace game
