// What game code asks of the physics of a world's scene, without the Box2D bridge behind it
// (engine/physics/PhysicsModule.h). Each answers "nothing" when the engine has no physics.
#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/physics/LayerSet.h"

namespace vox {

class Collider;
class World;

// Whether a collider of `layers` overlaps the circle; the first such collider.
bool overlapsCircle(const World& world, Vec2 center, float radius, LayerSet layers);
Collider* overlapCircle(const World& world, Vec2 center, float radius, LayerSet layers);

// The scene's gravity, in units per second squared.
std::optional<Vec2> sceneGravity(const World& world);

}  // namespace vox
