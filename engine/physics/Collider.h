// A collider: a box, circle or convex polygon in its object's own units (it scales, turns and
// moves with the object). It belongs to the nearest Body on its object or a parent; without one
// it is static. A trigger reports overlaps instead of pushing things apart.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace vox {

class Body;
class PhysicsModule;

class Collider : public Component {
  public:
    enum class Shape { Box, Circle, Polygon };

    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    Shape shape() const { return shape_; }
    bool trigger() const { return trigger_; }
    // Switching ends the contacts it has; they begin again, of the new kind, on the next step.
    void setTrigger(bool on);
    Vec2 size() const { return size_; }
    float radius() const { return radius_; }
    Vec2 offset() const { return offset_; }
    const std::vector<Vec2>& polygonPoints() const { return points_; }
    float friction() const { return friction_; }
    float bounce() const { return bounce_; }
    float density() const { return density_; }
    // The material: friction (0 slides), bounce (0 stops dead, 1 gives all the speed back) and
    // density (for bodies whose mass comes from their colliders).
    void setMaterial(float friction, float bounce, float density = 1);
    void setBox(Vec2 size, Vec2 offset = {});
    void setCircle(float radius, Vec2 offset = {});
    // A convex polygon of 3 to 8 points; false (and nothing changes) for anything else.
    bool setPolygon(const std::vector<Vec2>& points);

    // The body this collider moves with (nullptr when it is static).
    Body* attachedBody() const { return host_; }
    // Whether the world point lies inside (as the physics world last saw it).
    bool containsPoint(Vec2 world) const;

    // Whether a list of points makes a convex polygon Box2D can take; the reason when not.
    static bool checkPolygon(const std::vector<Vec2>& points, const char** why = nullptr);

    // Where a collider sits in the frame of the body that carries it, and at what size.
    struct Placement {
        Vec2 position;  // of the collider's object origin (zero on the body's own object)
        float rotation = 0;
        Vec3 scale{1, 1, 1};  // the object's scale in the world
        bool operator==(const Placement&) const = default;
    };

  private:
    friend class PhysicsModule;

    PhysicsModule* physics_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    b2Body* ownBody_ = nullptr;  // the static body of a collider without a Body
    Body* host_ = nullptr;

    Shape shape_ = Shape::Box;
    Vec2 size_{1, 1};
    float radius_ = 0.5f;
    std::vector<Vec2> points_;
    Vec2 offset_;
    bool trigger_ = false;
    float friction_ = 0.4f;
    float bounce_ = 0;
    float density_ = 1;

    // What the fixture was built from; a change builds it again.
    Placement built_;
    int builtLayer_ = -1;
    ObjectHandle builtParent_;
    // The pose given to the static body of a collider without a Body.
    Vec2 syncedPosition_;
    float syncedRotation_ = 0;
};

}  // namespace vox
