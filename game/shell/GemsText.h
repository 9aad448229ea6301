// The gem counter on screen. `Gems` is a view of the wallet (Wallet.h): the gem balance as
// the progress store holds it under "Gems" (50 for a new player), shown every frame.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class GemsText : public vox::Behaviour {
  public:
    // The gem balance as stored; change it through game::wallet.
    static int32_t Gems(vox::Engine& engine);

    // The counter's text: the Text of this object, looked up when the counter starts.
    vox::Ref<vox::Text> GemsTexts;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;
};

}  // namespace game
