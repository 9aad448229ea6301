// A sprite button, pressed through its collider, that loads the scene `levelName` at normal
// speed (the skate mode's way back to the menu).
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class OpenLevel : public vox::Behaviour {
  public:
    std::string levelName;

    void visitFields(vox::FieldVisitor& v) override;
    void onPressBegin() override;
    void onPressEnd() override;
};

}  // namespace game
