// The reward button's ready look and its "not ready" line.
#include "game/services/AdReadyButton.h"

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/services/PlatformServices.h"

namespace game {

// Keeps a button's colour and its "not ready" line in step with whether its advert is loaded.
// Every frame asks the ad service afresh, while a press only sets the deadline `lineUntil_`, which
// the frame update then reads to hide the line again.
void AdReadyButton::visitFields(vox::FieldVisitor& v) {
    v.field("ad", ad);
    v.field("notReadyLine", notReadyLine);
    v.field("lineSeconds", lineSeconds, vox::FieldRange{0, 60});
    v.field("dimmed", dimmed);
}

void AdReadyButton::onStart() {
    image_ = object().get<vox::Image>();
    // Taken before the first frame update can tint the image; otherwise the dimmed colour could be
    // remembered as the normal one.
    if (image_) normal_ = image_->color();
    if (vox::Object* line = notReadyLine.get()) line->setActive(false);
}

bool AdReadyButton::ready() const {
    vox::PlatformServices* s = vox::PlatformServices::current();
    RewardedAdBase* wrapper = ad.get();
    // A missing service or wrapper counts as not ready, so the button dims instead of failing.
    return s && wrapper && s->ads().isLoaded(wrapper->adUnitId());
}

void AdReadyButton::onFrame() {
    const bool on = ready();
    if (image_) image_->setColor(on ? normal_ : dimmed);
    if (vox::Object* line = notReadyLine.get()) {
        // The line goes at the deadline or as soon as the advert is loaded, whichever comes first.
        bool show = !on && object().world().time().unscaledTime < lineUntil_;
        if (line->activeSelf() != show) line->setActive(show);
    }
}

void AdReadyButton::SayIfNotReady() {
    if (ready()) return;
    lineUntil_ = object().world().time().unscaledTime + lineSeconds;
    if (vox::Object* line = notReadyLine.get()) line->setActive(true);
}

}  // namespace game
