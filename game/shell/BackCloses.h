// A panel that the back key hides, for panels no behaviour of their own looks after (the promo
// screen): while the object is shown, back hides it.
#pragma once

#include "engine/core/Component.h"
#include "game/shell/BackStep.h"

namespace game {

class BackCloses : public vox::Behaviour, public BackStep {
  public:
    vox::Object* backTarget() override { return &object(); }
    void back() override;
};

}  // namespace game
