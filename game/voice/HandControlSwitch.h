// The switch between the voice and hand control in a voice mode: the settings' toggle (its label
// says which is on) and the small card shown while the hands steer, which says which keys do
// what and takes the player back to the voice.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class HandControlSwitch : public vox::Behaviour {
  public:
    vox::Ref<vox::Text> label;  // optional: says which control is on
    std::string voiceText = "Управление: голос";
    std::string handsText = "Управление: кнопки";
    vox::ObjectHandle shownWhileHands;  // optional: the card shown while the hands steer

    void visitFields(vox::FieldVisitor& v) override;
    void onLateFrame() override;

    void ToggleHandControl();
    void UseVoice();
    void UseHands();
};

}  // namespace game
