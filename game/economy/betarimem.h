// A window that will not stay away: closing it puts it away for 2 s, then it is back (the pass
// track's tip on how to earn points).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class betarimem : public vox::Behaviour {
  public:
    static constexpr float kAwaySeconds = 2.0f;

    vox::ObjectHandle Window;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;

    void Close();
    void NoClose();
};

}  // namespace game
