// The loading screen: loads the menu in the background and shows how far it got, on a bar and as
// a whole percentage. The engine reports 0 to 0.9 while it reads and builds the scene, so 0.9
// counts as all of it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {

class Loading : public vox::Behaviour {
  public:
    vox::Ref<vox::Text> progressText;
    vox::Ref<vox::Slider> loadingimg;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    vox::Routine AsyncLoad();

    // The share of the work done (0 to 1) for an engine progress figure.
    static float shown(float progress);
    // "50%" for a progress of 0.45: whole percent, rounded, halves away from zero.
    static std::string percentText(float progress);

  private:
    void show(float progress);
};

}  // namespace game
