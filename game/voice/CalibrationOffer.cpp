// The one-time calibration offer of the voice modes.
#include "game/voice/CalibrationOffer.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/ProgressStore.h"
#include "game/voice/CalibrationEntry.h"
#include "game/voice/HandControl.h"
#include "game/voice/VoiceCalibration.h"

namespace game {

void CalibrationOffer::visitFields(vox::FieldVisitor& v) {
    v.field("card", card);
    v.field("showSeconds", showSeconds, vox::FieldRange{0, 3600});
}

bool CalibrationOffer::due() {
    return vox::progressStore().readInt(kOfferedKey, 0) != 1 && !VoiceCalibration::stored() &&
           !HandControl::enabled();
}

void CalibrationOffer::onStart() {
    const bool offer = due();
    show(offer);
    // Offered is offered: a player who plays on past it is not asked again.
    if (offer) vox::progressStore().writeInt(kOfferedKey, 1);
}

void CalibrationOffer::onLateFrame() {
    vox::Object* o = card.get();
    if (!o || !o->activeSelf()) return;
    shownFor_ += object().world().time().unscaledDelta;
    // A player who has taken to the keys has answered the question another way.
    if (HandControl::enabled() || shownFor_ >= showSeconds) show(false);
}

void CalibrationOffer::show(bool on) {
    if (vox::Object* o = card.get(); o && o->activeSelf() != on) o->setActive(on);
}

void CalibrationOffer::AcceptOffer() {
    show(false);
    CalibrationEntry::open(vox::engine().scenes().activeName());
}

void CalibrationOffer::DeclineOffer() {
    show(false);
}

}  // namespace game
