// The one leaderboard object: it signs the player in to the social service, reports the
// voice-jump achievements (with the record sound when one goes through), posts scores and opens
// the service's views. The first one survives scene loads; a copy made when its scene is entered
// again destroys itself at once, so other scenes always reach the first through mInstance.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace vox {
class Engine;
}

namespace game {

class LeaderBoard : public vox::Behaviour {
  public:
    // The one live object.
    inline static vox::Ref<LeaderBoard> mInstance;

    // Nothing reads it; kept for the iOS build's setup.
    std::string iosLeaderBoard = "leaderboardID";

    explicit LeaderBoard(vox::Engine& engine);
    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;

    bool playerIsLoggedIn() const;
    void LoginIn();
    // The signed-in player's name, or empty while signed out.
    std::string playerName() const;
    // Reports the achievement as unlocked; does nothing while signed out, never asks again.
    void UnlockAchievement(const std::string& id);
    void PostScore(int score);
    void GetUserScores();
    void ShowLeaderUI();
    void ShowAchievement();
    void IncrementEvent(const std::string& id);
    void ViewQuests();

    const std::string& leaderBoardId() const { return leaderBoardIdLocal; }

  private:
    std::string googleLeaderBoardId;  // designer value; the settings give the default
    std::string leaderBoardIdLocal;   // the one in use, copied before the first frame
};

}  // namespace game
