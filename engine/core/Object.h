// A scene object: name, tag, layer, active flags, a place in the hierarchy, a transform and
// components. Objects live in the World; code holds them by ObjectHandle.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace vox {

class Engine;
class World;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    ObjectHandle handle() const { return handle_; }
    World& world() const { return *world_; }

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_ && !staged_; }
    // Shows or hides the object; hiding ends its routines and calls onDisable.
    void setActive(bool on);
    bool destroying() const { return destroying_; }
    bool survivesSceneLoad() const { return survives_; }

    // Hierarchy. Children are kept in sibling order.
    Object* parent() const;
    // Re-parents; with keepWorld the world position, rotation and scale are kept.
    void setParent(Object* p, bool keepWorld = true);
    size_t childCount() const { return children_.size(); }
    Object* child(size_t i) const;
    Object* findChild(std::string_view name) const;
    const std::vector<ObjectHandle>& children() const { return children_; }

    // Transform: local values relative to the parent, world values computed on demand.
    Vec3 localPosition() const { return localPos_; }
    void setLocalPosition(Vec3 p) { localPos_ = p; }
    float localRotation() const { return localRot_; }  // degrees about z
    void setLocalRotation(float deg) { localRot_ = deg; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 position() const;
    void setPosition(Vec3 p);
    float rotation() const;
    void setRotation(float deg);
    Vec3 lossyScale() const;
    void translate(Vec3 d) { setPosition(position() + d); }
    // World directions of the local axes.
    Vec2 right() const { return rotate({1, 0}, rotation()); }
    Vec2 up() const { return rotate({0, 1}, rotation()); }
    Vec2 transformPoint(Vec2 local) const;
    Vec2 inverseTransformPoint(Vec2 world) const;

    // The engine the object's world runs in.
    Engine& engine() const;

    // Components. One whose constructor takes the engine (it reads the engine's settings or
    // joins one of its modules as it is made) is given this object's.
    template <class T, class... Args>
    T* add(Args&&... args) {
        std::unique_ptr<T> c;
        if constexpr (sizeof...(Args) == 0 && std::is_constructible_v<T, Engine&>)
            c = std::make_unique<T>(engine());
        else
            c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c), typeid(T));
        return raw;
    }
    // Attaches a component made elsewhere (the loader); `type` names its dynamic type.
    Component* attach(std::unique_ptr<Component> c, const std::type_info& type);
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (!c->removed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getInChildren() const;
    template <class T>
    std::vector<T*> getAll() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->removed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    Component* getByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    bool owns(uint64_t serial) const;
    // Removes a component at the end of the frame; it gets no further calls.
    void remove(Component* c);

    // Path from the root, "Root/Child/Leaf", for messages.
    std::string path() const;

private:
    friend class World;
    Object(World* w, ObjectHandle h) : world_(w), handle_(h) {}
    void refreshActive(bool parentActive);
    void createComponents();

    World* world_;
    ObjectHandle handle_;
    std::string name_ = "Object";
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool staged_ = false;  // built by a scene load that has not been entered yet
    bool destroying_ = false;
    bool survives_ = false;
    uint64_t order_ = 0;  // creation order, for stable iteration
    size_t orderSlot_ = 0;  // where the object stands in the world's order list
    bool hadRoutines_ = false;  // a routine was ever started on it (destroys skip the scan if not)
    ObjectHandle parent_;
    std::vector<ObjectHandle> children_;
    Vec3 localPos_{};
    float localRot_ = 0;
    Vec3 localScale_{1, 1, 1};
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* Object::getInChildren() const {
    if (auto* t = get<T>()) return t;
    for (auto& h : children_)
        if (Object* o = h.get())
            if (auto* t = o->getInChildren<T>()) return t;
    return nullptr;
}

const char* typeNameOf(const std::type_info& t);

template <class T>
Component* Ref<T>::pick(Object& o) const {
    return o.get<T>();
}
template <class T>
const char* Ref<T>::expected() const {
    return typeNameOf(typeid(T));
}

}  // namespace vox
