// A slider's value as a decibel figure beside it ("−15 дБ"), so the player sees what the jump
// threshold is, and how far a drag moved it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class SliderDbText : public vox::Behaviour {
  public:
    vox::Ref<vox::Slider> slider;
    vox::Ref<vox::Text> text;

    void visitFields(vox::FieldVisitor& v) override;
    void onEnable() override;
    void onLateFrame() override;

    // "−15 дБ", with a typographic minus; one decimal when the value is not whole.
    static std::string format(float db);
};

}  // namespace game
