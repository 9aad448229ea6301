// What an object does each time it is shown: its animator plays the entrance (the trigger "in",
// and the bool "shown" while it stays up) and, when one is set, a sound plays once. Panels pop in,
// reveals bounce up with a fanfare, a hint bobs while it is there.
#pragma once

#include <string>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class ShowEffect : public vox::Behaviour {
  public:
    vox::Ref<vox::SoundSource> myFx;  // where the sound plays
    std::string clip;                 // a sound of content/sounds.json; none when empty

    void visitFields(vox::FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
