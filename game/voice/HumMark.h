// The meter's mark of a heard hum: the image it sits on (the microphone icon beside the bar)
// turns green while the hum detector hears a hum, and stays as drawn otherwise. It asks the
// scene's HumHearing (the character) every frame; without a detector calibration it does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

class HumMark : public vox::Behaviour {
  public:
    vox::Color humColor{0.41f, 0.94f, 0.68f, 1};

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onLateFrame() override;

    bool lit() const { return lit_; }

  private:
    vox::Ref<vox::Component> hearing_;
    vox::Color drawn_{1, 1, 1, 1};
    bool lit_ = false;
};

}  // namespace game
