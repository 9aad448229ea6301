// Asks for an interstitial a second after its object touches an obstacle (a tag containing
// "Enemy"). On the skater it makes the run's second request, so that of the two requests of
// every ended run exactly one falls on the advert's turn.
#pragma once

#include "engine/core/Component.h"

namespace game {

class ShowAdSkate : public vox::Behaviour {
  public:
    void onTriggerBegin(const vox::Contact& contact) override;
    void Ad();
};

}  // namespace game
