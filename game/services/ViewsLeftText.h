// The caption under a reward button's "N/3" progress: how many more adverts the player has to
// watch to the end before this button pays ("ещё 3 видео" at 0/3, "ещё 1 видео" at 2/3), so the
// fraction reads as what it is.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/services/RewardedAdBase.h"

namespace game {

class ViewsLeftText : public vox::Behaviour {
  public:
    vox::Ref<RewardedAdBase> ad;  // the wrapper whose progress it tells
    vox::Ref<vox::Text> caption;  // the text it writes; the one on its own object when unset

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    // The caption for `left` views to go.
    static std::string textFor(int left);

  private:
    int shown_ = -1;
};

}  // namespace game
