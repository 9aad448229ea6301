// Button sounds: a hover sound and a click sound, played once over whatever the source is
// playing, so quick presses overlap instead of cutting each other off.
#pragma once

#include <string>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class ButttonFX : public vox::Behaviour {
  public:
    vox::Ref<vox::SoundSource> myFx;
    // Clip names from content/sounds.json.
    std::string hoverFx;
    std::string clickFx;

    void visitFields(vox::FieldVisitor& v) override;

    void HoverSound();
    void ClickSound();

  private:
    void play(const std::string& clip);
};

}  // namespace game
