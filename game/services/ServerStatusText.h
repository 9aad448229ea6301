// The settings' line about the game's server: whether the game plays online (the server
// answers), offline (a server is set but does not answer; reports wait and go later) or locally
// (no server is set, everything stays on the device).
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/services/ServerLink.h"
#include "engine/ui/Text.h"

namespace game {

class ServerStatusText : public vox::Behaviour {
  public:
    vox::Ref<vox::Text> label;  // the text it writes; the one on its own object when unset

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    static std::string textFor(vox::ServerState state);
};

}  // namespace game
