// The mute button of the menu's music. The choice is kept in the text preference file under
// "Mute" and written to disk at every press, so it holds after a restart.
#pragma once

#include <string>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace game {

class AudioController : public vox::Behaviour {
  public:
    // Sprites shown while the music plays and while it is muted.
    std::string on;
    std::string off;
    vox::Ref<vox::SoundSource> AS;
    // The button's image, the one on this object (looked up on creation).
    vox::Ref<vox::Image> sp;

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;

    // Toggles mute.
    void MusicOff();

  private:
    void apply(bool muted);
};

}  // namespace game
