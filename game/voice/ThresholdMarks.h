// The thresholds on the voice jump's level meter. The meter's bar runs from `lowDb` at its left
// end to `highDb` at its right (the analyser's cover shows −100 … 0 dB); this puts a mark where
// walking starts and one where jumping starts, and lays the bar's colours out under them: grey
// where the voice does nothing, green where it walks, yellow where it walks and jumps, red where
// it only jumps. The figures come from the scene's VoiceThresholds (the character) every frame.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/voice/VoiceThresholds.h"

namespace game {

class ThresholdMarks : public vox::Behaviour {
  public:
    vox::ObjectHandle walkMark;
    vox::ObjectHandle jumpMark;
    vox::ObjectHandle silentZone;
    vox::ObjectHandle walkZone;
    vox::ObjectHandle jumpZone;
    vox::ObjectHandle loudZone;
    float lowDb = -100;
    float highDb = 0;

    void visitFields(vox::FieldVisitor& v) override;
    void onLateFrame() override;

    // Where a level sits along the bar, 0 (left end) … 1 (right end).
    float along(float db) const;

  private:
    void lookUp();
    vox::Ref<vox::Component> thresholds_;
    bool searched_ = false;
};

}  // namespace game
