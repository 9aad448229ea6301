// The voice / hand control switch.
#include "game/voice/HandControlSwitch.h"

#include "engine/core/Fields.h"
#include "game/voice/HandControl.h"

namespace game {

void HandControlSwitch::visitFields(vox::FieldVisitor& v) {
    v.field("label", label);
    v.field("voiceText", voiceText);
    v.field("handsText", handsText);
    v.field("shownWhileHands", shownWhileHands);
}

void HandControlSwitch::onLateFrame() {
    // Late: a first key press in this frame's early phase shows the card in this frame's picture.
    const bool hands = HandControl::enabled(engine());
    if (vox::Text* t = label.get()) {
        const std::string& want = hands ? handsText : voiceText;
        if (t->text() != want) t->setText(want);
    }
    if (vox::Object* card = shownWhileHands.get(); card && card->activeSelf() != hands)
        card->setActive(hands);
}

void HandControlSwitch::ToggleHandControl() {
    HandControl::setEnabled(engine(), !HandControl::enabled(engine()));
}

void HandControlSwitch::UseVoice() {
    HandControl::setEnabled(engine(), false);
}

void HandControlSwitch::UseHands() {
    HandControl::setEnabled(engine(), true);
}

}  // namespace game
