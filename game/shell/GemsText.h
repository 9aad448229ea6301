// The gem counter on screen, and the gem balance itself: `Gems` is shared by every scene and
// mirrored in the progress store under "Gems". The counter loads the balance when it starts
// (a new player gets the 50 it begins with) and shows it every frame.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class GemsText : public vox::Behaviour {
  public:
    // The gem balance, kept for the whole run of the app (AppCounters). Change it through
    // StoredCounter::gems(), which writes it through.
    static int32_t& Gems();

    // The counter's text: the Text of this object, looked up when the counter starts.
    vox::Ref<vox::Text> GemsTexts;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;
};

}  // namespace game
