// The runner's level meter: how loud the player is against the runner's own two thresholds.
// The bar is `fullScale` jumping thresholds long, so with the default 1.25 the running
// threshold sits at 24 % of it and the jumping threshold at 80 % whatever the slider says — the
// scene paints its zones there — and the slider changes how much voice fills it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/modes/runner/SoundSC.h"

namespace game {

class LoudnessMeter : public vox::Behaviour {
  public:
    vox::Ref<SoundSC> runner;
    // The cover over the lit bar: its fill hides what the voice does not reach.
    vox::Ref<vox::Image> cover;
    float fullScale = 1.25f;

    void visitFields(vox::FieldVisitor& v) override;
    void onLateFrame() override;

    // How much of the bar a loudness lights, 0 … 1.
    static float level(float loudness, float jumpThreshold, float fullScale);
};

}  // namespace game
