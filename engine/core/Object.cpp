// Objects: hierarchy, transform and components.
#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Operations.h"
#include "engine/core/World.h"

namespace vox {

// Keeps the object tree, works out world transforms and active state through it, and manages the
// components on each object. World position, rotation and scale are recomputed up the parent chain
// on each call, so they follow an ancestor that moves. The active state is stored per object
// instead, and refreshActive has to push it down when a flag or parent changes.
Object::~Object() = default;

Engine& Object::engine() const { return world_->engine(); }

Object* Object::parent() const { return parent_.get(); }

Object* Object::child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }

Object* Object::findChild(std::string_view name) const {
    // "a/b" walks down the hierarchy.
    auto slash = name.find('/');
    std::string_view head = name.substr(0, slash);
    for (auto& h : children_) {
        Object* c = h.get();
        if (!c || c->name_ != head) continue;
        if (slash == std::string_view::npos) return c;
        // When the rest of the path is not under this child, the search goes on to later siblings
        // of the same name.
        if (Object* deeper = c->findChild(name.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

void Object::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    Object* p = parent();
    refreshActive(p ? p->activeInHierarchy_ : true);
}

// Stores the combined flag and passes it down. The world hears of a change at a parent before its
// children, and hears nothing for a staged object, though its flag is still updated.
void Object::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    if (changed && !staged_) world_->activeChanged(*this, now);
    for (size_t i = 0; i < children_.size(); ++i)
        if (Object* c = children_[i].get()) c->refreshActive(activeInHierarchy_);
}

void Object::setParent(Object* p, bool keepWorld) {
    Object* old = parent();
    if (old == p || p == this) return;
    for (Object* a = p; a; a = a->parent())
        if (a == this) return;  // no cycles
    // Read before the relink, since these values are derived from the current parent chain.
    Vec3 wp = position();
    float wr = rotation();
    Vec3 ws = lossyScale();
    if (old) std::erase(old->children_, handle_);
    parent_ = p ? p->handle_ : ObjectHandle{};
    if (p) p->children_.push_back(handle_);
    if (keepWorld) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = p ? p->lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent scale of 2 gives local 3; a zero parent axis takes the
        // world value undivided.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    refreshActive(p ? p->activeInHierarchy_ : true);
}

Vec3 Object::position() const {
    Object* p = parent();
    if (!p) return localPos_;
    Vec2 xy = p->transformPoint(localPos_.xy());
    // Depth is simply added up; the parent's scale and rotation act on x and y only.
    return {xy.x, xy.y, p->position().z + localPos_.z};
}

Vec2 Object::transformPoint(Vec2 local) const {
    Vec3 s = lossyScale();
    // Scale, then rotate, then move: with the object at (10, 0), scale 2 and turned 180 degrees,
    // (1, 0) becomes (2, 0), then (-2, 0), then (8, 0).
    Vec2 scaled{local.x * s.x, local.y * s.y};
    Vec2 r = rotate(scaled, rotation());
    Vec3 me = position();
    return {me.x + r.x, me.y + r.y};
}

Vec2 Object::inverseTransformPoint(Vec2 world) const {
    Vec3 me = position();
    // Undoes transformPoint in reverse order: the move, the rotation, then the scale.
    Vec2 d = rotate(Vec2{world.x - me.x, world.y - me.y}, -rotation());
    Vec3 s = lossyScale();
    return {s.x != 0 ? d.x / s.x : d.x, s.y != 0 ? d.y / s.y : d.y};
}

void Object::setPosition(Vec3 p) {
    Object* par = parent();
    if (!par) {
        localPos_ = p;
        return;
    }
    Vec2 l = par->inverseTransformPoint(p.xy());
    localPos_ = {l.x, l.y, p.z - par->position().z};
}

float Object::rotation() const {
    Object* p = parent();
    return p ? p->rotation() + localRot_ : localRot_;
}

void Object::setRotation(float deg) {
    Object* p = parent();
    localRot_ = p ? deg - p->rotation() : deg;
}

Vec3 Object::lossyScale() const {
    Object* p = parent();
    if (!p) return localScale_;
    Vec3 s = p->lossyScale();
    return {s.x * localScale_.x, s.y * localScale_.y, s.z * localScale_.z};
}

Component* Object::attach(std::unique_ptr<Component> c, const std::type_info& type) {
    Component* raw = c.get();
    raw->object_ = this;
    if (!raw->type_) raw->type_ = TypeRegistry::instance().find(type);
    components_.push_back(std::move(c));
    world_->componentAttached(*this, *raw);
    return raw;
}

Component* Object::getByTypeName(std::string_view typeName) const {
    for (auto& c : components_)
        if (!c->removed_ && c->type_ && c->type_->name == typeName) return c.get();
    return nullptr;
}

bool Object::owns(uint64_t serial) const {
    for (auto& c : components_)
        if (c->serial_ == serial) return !c->removed_;
    return false;
}

// The component is marked, not erased: it stays in components_, and lookups by type or serial pass
// over it once removed_ is set.
void Object::remove(Component* c) {
    if (!c || c->object_ != this || c->removed_) return;
    if (c->enableNotified_) {
        // Cleared first, so a nested remove from onDisable does not call it again.
        c->enableNotified_ = false;
        c->onDisable();
    }
    world_->stopRoutines(*c);
    c->removed_ = true;
    world_->componentEnabledChanged(*c, false);
}

std::string Object::path() const {
    Object* p = parent();
    return p ? p->path() + "/" + name_ : name_;
}

const char* typeNameOf(const std::type_info& t) {
    const TypeInfo* info = TypeRegistry::instance().find(t);
    // An unregistered type falls back to the name typeid gives, which depends on the compiler.
    return info ? info->name.c_str() : t.name();
}

}  // namespace vox
