// The skin screen's hint.
#include "game/economy/TutorShally.h"

#include "engine/core/Fields.h"
#include "engine/store/ProgressStore.h"
#include "game/economy/Shown.h"

namespace game {

namespace {
// Hides the hint once LockSkin1 is 1, whether read from the store or set by the timer. The leading
// space belongs to the key; without it the stored mark would not be found.
constexpr const char* kKey = " tutor";
}

void TutorShally::visitFields(vox::FieldVisitor& v) {
    v.field("Tutorial", Tutorial);
}

void TutorShally::onStart() {
    invoke("Select1Skin", kHintSeconds);
    LockSkin1 = vox::progressStore(engine()).readInt(kKey, LockSkin1);
}

void TutorShally::onFrame() {
    if (LockSkin1 == 1) show(Tutorial, false);
}

void TutorShally::Select1Skin() {
    LockSkin1 = 1;
    vox::progressStore(engine()).writeInt(kKey, 1);
}

}  // namespace game
