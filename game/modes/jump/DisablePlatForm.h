// Switches off every ground piece that touches this object's trigger: how a stage clears the
// platforms in its way.
#pragma once

#include "engine/core/Component.h"

namespace game {

class DisablePlatForm : public vox::Behaviour {
  public:
    void onTriggerBegin(const vox::Contact& contact) override;
};

}  // namespace game
