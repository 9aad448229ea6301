// A box's draw: ActivateRandomObject shows one of the box's reward objects not shown yet, each
// with the same chance (every hidden one gets a random key and the lowest key wins, ties going
// to the earlier one). With none left it does nothing. RandomDropBox and RandomDropBigBox are
// this draw under the names of the two boxes.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace vox {
class Object;
}

namespace game {

class RewardDraw : public vox::Behaviour {
  public:
    // The reward objects; one counts as left while its own flag is off.
    std::vector<vox::ObjectHandle> RandomDrop;

    void visitFields(vox::FieldVisitor& v) override;

    void ActivateRandomObject();
    // The draw: the reward shown, or nullptr when none was left.
    vox::Object* draw();
};

}  // namespace game
