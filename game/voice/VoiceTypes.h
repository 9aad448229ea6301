// Registration of the voice input behaviours: the microphone chooser, the analyser, the
// settings gateway, the level figures and the no-signal notice.
#pragma once

namespace game {

void registerVoiceTypes();

}  // namespace game
