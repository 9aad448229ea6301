// A mode's own music: the clip of the sound source on the same object, looped from the start of
// the scene at the volume the player chose in the menu (the "Volume" slider, 0.5 until it was
// first moved), silent while the music is muted ("Mute" in the preference file).
#pragma once

#include "engine/core/Component.h"

namespace game {

class ModeMusic : public vox::Behaviour {
  public:
    void onStart() override;

    // The music volume the menu's settings give now.
    float chosenVolume() const;
};

}  // namespace game
