// The lower platform row of the voice jump course: keeps a few randomly sized platforms ahead of
// the character, each a random gap after the last, and clears platforms and spikes that have
// fallen far behind. Nothing here is pooled; the row stays small because the old pieces go.
#pragma once

#include <map>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace game {

class PlatformSpawner : public vox::Behaviour {
  public:
    // How far behind the character (in x) a platform or spike may fall before it goes.
    static constexpr float kBehindLimit = 14;
    // Every platform of the row sits at this height.
    static constexpr float kRowY = -7;

    vox::TemplateRef platform;
    // The container of the row, in placing order: the object named "AllPlatforms".
    vox::ObjectHandle allPlatforms;
    // The character: the object named "PlayerSprite".
    vox::ObjectHandle playerTransform;
    int minPlatformCount = 5;
    vox::ObjectHandle allSpikes;
    // The seven platform sizes, filled before the first frame.
    std::map<int, vox::Vec3> platformScales;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    // Adds endIndex - startIndex platforms after the last one (none when endIndex <= startIndex).
    void SpawnPlatforms(int startIndex, int endIndex);

  private:
    void clearBehind(vox::Object* container, float playerX);
    bool warnedEmpty_ = false;
};

}  // namespace game
