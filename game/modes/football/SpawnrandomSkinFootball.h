// The computer opponent's look: when the scene starts, one of its hidden variants is shown, each
// with the same chance.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class SpawnrandomSkinFootball : public vox::Behaviour {
  public:
    std::vector<vox::ObjectHandle> SkinsEnemyToSpawn;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;

    // Shows one variant whose own active flag is off; nothing when every one is shown already.
    void ActivateRandomObject();
};

}  // namespace game
