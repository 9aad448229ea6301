// The physics module: one Box2D world (made afresh for every scene, survivors moved over), the
// bodies and colliders in it, the step, and the queries the game asks (overlap circles, which
// colliders lie under a point, which answers the engine's presses on objects). Gravity (0, −9.81), 8 velocity and 3 position iterations.
//
// Each fixed step: objects that code moved are moved in Box2D too (a teleport), colliders whose
// object changed size or layer are rebuilt, the forces of the step are applied, Box2D steps,
// moving bodies write their pose back to their objects, and the contact events go out.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Module.h"
#include "engine/physics/LayerSet.h"
#include "engine/physics/Physics.h"  // the shorthands for game code

class b2World;
class b2Body;

namespace vox {

class Body;
class Collider;
class ContactQueue;
class Engine;

class PhysicsModule final : public Module {
  public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit PhysicsModule(Engine& engine);
    ~PhysicsModule() override;

    void fixedStep(Engine& engine) override;
    void sceneUnloading(Engine& engine) override;
    void sceneEntered(Engine& engine) override;

    // The first collider (oldest first) on `layers` that overlaps the circle, or nullptr.
    Collider* overlapCircle(Vec2 center, float radius, LayerSet layers = LayerSet::all(),
                            bool triggers = true);
    // Every such collider, oldest first.
    std::vector<Collider*> overlapCircleAll(Vec2 center, float radius,
                                            LayerSet layers = LayerSet::all(),
                                            bool triggers = true);
    // Objects whose colliders contain the point: nearest (smallest z) first, then newest first.
    std::vector<ObjectHandle> objectsAt(Vec2 point);

    Vec2 gravity() const;
    void setGravity(Vec2 g);
    // Which layers a layer collides with (settings.json "ignoreLayerPairs" takes pairs out).
    LayerSet collidesWith(int layer) const;
    size_t bodyCount() const { return bodies_.size(); }
    size_t colliderCount() const { return colliders_.size(); }

    // Called by Body and Collider.
    void join(Body& b);
    void leave(Body& b);
    void join(Collider& c);
    void leave(Collider& c);
    // The collider's shape or material changed; `remake` also ends its contacts (trigger switch).
    void rebuild(Collider& c, bool remake);
    void kindChanged(Body& b);
    void teleport(Body& b, Vec2 position, float rotation);

  private:
    void makeWorld(Vec2 gravity);
    void createBody(Body& b);
    void destroyBody(Body& b);
    void attach(Collider& c);
    void detach(Collider& c);
    void refit(Collider& c);
    Body* hostFor(const Collider& c) const;
    void resolveHosts();
    void syncBeforeStep();
    void applyForces();
    void syncAfterStep();
    bool shapeStale(const Collider& c) const;

    class LayerFilter;  // LayerFilter.h
    Engine& engine_;
    std::unique_ptr<LayerFilter> filter_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactQueue> contacts_;
    std::vector<Body*> bodies_;         // in the simulation, by serial
    std::vector<Collider*> colliders_;  // in the simulation, by serial
    bool hostsDirty_ = false;           // a body came or went: colliders may change hands
};

}  // namespace vox
