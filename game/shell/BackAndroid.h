// The back key (Escape on a desktop, the back button on a phone): goes back to the scene named in
// ParentLeveleName, or quits the game when that name is "Quit".
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class BackAndroid : public vox::Behaviour {
  public:
    static constexpr const char* kQuit = "Quit";

    std::string ParentLeveleName;

    void visitFields(vox::FieldVisitor& v) override;
    void onFrame() override;
};

}  // namespace game
