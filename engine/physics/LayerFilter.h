// Which pairs of colliders may touch, by the layers of their objects: every layer with every
// other but the pairs settings.json's "ignoreLayerPairs" takes out. 32 layers, where Box2D's own
// filter has 16 bits.
#pragma once

#include <cstdint>

#include <box2d/box2d.h>

#include "engine/physics/LayerSet.h"
#include "engine/physics/PhysicsModule.h"

namespace vox {

class Content;

class PhysicsModule::LayerFilter final : public b2ContactFilter {
  public:
    // Reads "ignoreLayerPairs"; a bad pair is reported as a settings problem and left out.
    explicit LayerFilter(Content& content);

    LayerSet collidesWith(int layer) const;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  private:
    uint32_t masks_[32];
};

}  // namespace vox
