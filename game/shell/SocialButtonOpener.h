// A link button (the game's community page, for one): opens `url` in the system's browser. Only
// http and https links open; anything else is refused with a log line.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class SocialButtonOpener : public vox::Behaviour {
  public:
    std::string url = " ";

    void visitFields(vox::FieldVisitor& v) override;
    void openURL();
};

}  // namespace game
