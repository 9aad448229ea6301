// The game's side of the realtime networking service: it publishes the player's stored name as
// the nickname and connects under the install's own user id. It lives on a menu object and
// survives scene loads; when the menu is entered again, the new copy hands its lobby display to
// the first one and removes itself.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class RealtimeLobby : public vox::Behaviour {
  public:
    // The one lobby of the game (the first copy keeps it).
    inline static vox::Ref<RealtimeLobby> _instance;

    // Optional: the label that shows whether, and as whom, the player is online.
    vox::Ref<vox::Text> lobbyText;

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onFrame() override;

    // Sets the nickname to the stored name and connects; does nothing while the name is empty.
    void Publish();
    // Shows the connection state on the lobby display.
    void RefreshLobby();

    // The stored name as last read ("name" in the progress store).
    const std::string& playerName() const { return name_; }

  private:
    void readName();
    std::string name_;
};

}  // namespace game
