// The runner's level meter.
#include "game/modes/runner/LoudnessMeter.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "game/modes/runner/SoundSC.h"

namespace game {

void LoudnessMeter::visitFields(vox::FieldVisitor& v) {
    v.field("runner", runner);
    v.field("cover", cover);
    v.field("fullScale", fullScale, vox::FieldRange{0.01, 100});
}

float LoudnessMeter::level(float loudness, float jumpThreshold, float fullScale) {
    const float full = jumpThreshold * fullScale;
    if (!(full > 0) || !(loudness > 0)) return 0;
    return std::clamp(loudness / full, 0.0f, 1.0f);
}

void LoudnessMeter::onLateFrame() {
    // After the runner's frame, so the bar shows the loudness this frame was steered by.
    const SoundSC* r = runner.get();
    vox::Image* c = cover.get();
    if (!r || !c) return;
    c->setFillAmount(1 - level(r->loudness, r->thresholds().jump, fullScale));
}

}  // namespace game
