// The one-time calibration offer of the voice modes.
#include "game/voice/CalibrationOffer.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/ProgressStore.h"
#include "game/voice/CalibrationEntry.h"
#include "game/voice/HandControl.h"
#include "game/voice/NoSignalNotice.h"
#include "game/voice/VoiceCalibration.h"

namespace game {

void CalibrationOffer::visitFields(vox::FieldVisitor& v) {
    v.field("card", card);
    v.field("shade", shade);
    v.field("showSeconds", showSeconds, vox::FieldRange{0, 3600});
}

bool CalibrationOffer::due() {
    return vox::progressStore(engine()).readInt(kOfferedKey, 0) != 1 && !VoiceCalibration::stored(engine()) &&
           !HandControl::enabled(engine());
}

void CalibrationOffer::onStart() {
    offering_ = due();
    show(offering_);
    hold(offering_);
    // Offered is offered: a player who plays on past it is not asked again.
    if (offering_) vox::progressStore(engine()).writeInt(kOfferedKey, 1);
}

bool CalibrationOffer::noSignalShown() {
    if (!notice_ && !searched_) {
        searched_ = true;
        notice_ = object().world().findComponent<NoSignalNotice>();
    }
    NoSignalNotice* n = notice_.get();
    return n && n->showing();
}

void CalibrationOffer::onLateFrame() {
    if (!offering_) return;
    shownFor_ += object().world().time().unscaledDelta;
    // A player who has taken to the keys has answered the question another way.
    if (HandControl::enabled(engine()) || shownFor_ >= showSeconds) offering_ = false;
    // One message at a time: a microphone that gives nothing is the more pressing news, and the
    // card comes back when it speaks.
    show(offering_ && !noSignalShown());
    hold(offering_);
}

void CalibrationOffer::hold(bool on) {
    if (vox::Object* s = shade.get(); s && s->activeSelf() != on) s->setActive(on);
    vox::Time& t = object().world().time();
    if (on)
        t.timeScale = 0;  // every frame: nothing else may start the run under the card
    else if (holding_)
        t.timeScale = 1;
    holding_ = on;
}

void CalibrationOffer::show(bool on) {
    if (vox::Object* o = card.get(); o && o->activeSelf() != on) o->setActive(on);
}

void CalibrationOffer::AcceptOffer() {
    offering_ = false;
    show(false);
    hold(false);
    CalibrationEntry::open(engine(), engine().scenes().activeName());
}

void CalibrationOffer::DeclineOffer() {
    offering_ = false;
    show(false);
    hold(false);
}

}  // namespace game
