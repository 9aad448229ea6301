// The menu's leaderboard and achievements buttons. They reach the one LeaderBoard that survives
// scene loads: the copy the menu brings along each time it is entered removes itself, so a button
// bound straight to it would stop working after the first visit.
#pragma once

#include "engine/core/Component.h"

namespace game {

class LeaderBoardButtons : public vox::Behaviour {
  public:
    void ShowLeaderUI();
    void ShowAchievement();
    void ViewQuests();
};

}  // namespace game
