// The records panel of the menu, and the statistics it shows: boxes opened, rewarded adverts
// watched, goals scored and the best skate score are counters shared by every scene and
// mirrored in the progress store; the voice-jump top score is read from "TOPSCORE".
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace vox {
class Engine;
}

namespace game {

class RecordAccount : public vox::Behaviour {
  public:
    // The statistics ("OpenedBox", "Ads", "Gols", "Skate"). Change them through the
    // StoredCounter of the same name, which writes them through. Kept for the whole run of the
    // app (AppCounters).
    static int32_t& OpenedBox(vox::Engine& engine);
    static int32_t& viewAds(vox::Engine& engine);
    static int32_t& Gols(vox::Engine& engine);
    static int32_t& Skate(vox::Engine& engine);

    // The top-score text: the Text of this object, looked up when the panel starts.
    vox::Ref<vox::Text> RecordTexts;
    // The designer's texts for the four statistics.
    vox::Ref<vox::Text> OpenedBoxes;
    vox::Ref<vox::Text> ads;
    vox::Ref<vox::Text> goal;
    vox::Ref<vox::Text> skate;
    vox::Ref<vox::Text> runner;  // the voice runner's best ("HighScore")
    // The voice-jump top score, read when the panel starts.
    int Record = 0;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;
};

}  // namespace game
