// The score label of the menu: "Score: " and the score kept in the text preference file.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/render/WorldText.h"

namespace game {

class MainManager : public vox::Behaviour {
  public:
    vox::Ref<vox::WorldText> scoreLabel;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
};

}  // namespace game
