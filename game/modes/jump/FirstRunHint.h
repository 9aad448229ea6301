// The sign on the first platform in a new player's first runs: "Гудите — идёте, крикните —
// прыжок". It stands there until the player's first jump of the run, then goes. Each run that
// ends the hint with a jump is counted in the progress store under "JumpHintRuns"; once a
// player has jumped in `runs` runs, the sign is not put up again.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class FirstRunHint : public vox::Behaviour {
  public:
    static constexpr const char* kKey = "JumpHintRuns";

    vox::ObjectHandle hint;  // the sign
    int runs = 3;            // runs with a jump after which the sign stays away

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    bool showing() const { return showing_; }

  private:
    void show(bool on);
    bool showing_ = false;
};

}  // namespace game
