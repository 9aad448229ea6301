// The first-visit hint of the skin screen: the layout shows it, and it goes 5 s after the first
// visit begins and from the first frame of every later visit (" tutor" holds 1 once it was seen).
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class TutorShally : public vox::Behaviour {
  public:
    static constexpr float kHintSeconds = 5.0f;

    vox::ObjectHandle Tutorial;  // the hint

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    // The hint has been seen.
    void Select1Skin();

    int32_t seen() const { return LockSkin1; }

  private:
    int32_t LockSkin1 = 0;  // 1 once the hint has been seen
};

}  // namespace game
