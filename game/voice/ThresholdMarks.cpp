// The voice jump meter's threshold marks and colour zones.
#include "game/voice/ThresholdMarks.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UiRect.h"

namespace game {

namespace {

// A zone from `a` to `b` along the bar, the bar's full height.
void span(const vox::ObjectHandle& h, float a, float b) {
    vox::Object* o = h.get();
    vox::UiRect* r = o ? o->get<vox::UiRect>() : nullptr;
    if (!r) return;
    r->setAnchors({a, 0}, {std::max(a, b), 1});
    o->setActive(b > a);
}

}  // namespace

void ThresholdMarks::visitFields(vox::FieldVisitor& v) {
    v.field("walkMark", walkMark);
    v.field("jumpMark", jumpMark);
    v.field("silentZone", silentZone);
    v.field("walkZone", walkZone);
    v.field("jumpZone", jumpZone);
    v.field("loudZone", loudZone);
    v.field("lowDb", lowDb);
    v.field("highDb", highDb);
}

float ThresholdMarks::along(float db) const {
    if (!(highDb > lowDb)) return 0;
    const float t = (db - lowDb) / (highDb - lowDb);
    return t == t ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
}

void ThresholdMarks::lookUp() {
    if (thresholds_ || searched_) return;
    // One search: the character is made with the scene, before the meter's first late frame.
    searched_ = true;
    if (VoiceThresholds* t = object().world().findComponent<VoiceThresholds>())
        thresholds_.bindComponent(dynamic_cast<vox::Component*>(t));
}

void ThresholdMarks::onLateFrame() {
    // Late, so a slider dragged or a calibration applied this frame shows in this frame's picture.
    lookUp();
    auto* t = dynamic_cast<VoiceThresholds*>(thresholds_.get());
    if (!t) return;
    const float walk = along(t->walkFromDb());
    const float jump = along(t->jumpFromDb());
    const float upTo = std::max(walk, along(t->walkUpToDb()));
    for (auto [mark, at] : {std::pair{&walkMark, walk}, std::pair{&jumpMark, jump}})
        if (vox::Object* o = mark->get())
            if (vox::UiRect* r = o->get<vox::UiRect>()) r->setAnchors({at, 0}, {at, 1});
    // Walking runs from `walk` to `upTo`; jumping from `jump` to the end of the bar.
    const float walkEnd = std::min(upTo, std::max(jump, walk));
    span(silentZone, 0, std::min(walk, jump));
    span(walkZone, walk, walkEnd);
    span(jumpZone, std::max(jump, walk), upTo);
    span(loudZone, std::max(jump, upTo), 1);
}

}  // namespace game
