// Button sounds.
#include "game/shell/ButttonFX.h"

#include "engine/core/Fields.h"

namespace game {

// Plays the designer's hover and click clips through one shared sound source.
void ButttonFX::visitFields(vox::FieldVisitor& v) {
    v.field("myFx", myFx);
    v.field("hoverFx", hoverFx);
    v.field("clickFx", clickFx);
}

void ButttonFX::HoverSound() {
    play(hoverFx);
}
void ButttonFX::ClickSound() {
    play(clickFx);
}

// An unset source or an empty clip name means silence, so either sound may be left out.
void ButttonFX::play(const std::string& clip) {
    if (vox::SoundSource* source = myFx.get(); source && !clip.empty()) source->playOnce(clip);
}

}  // namespace game
