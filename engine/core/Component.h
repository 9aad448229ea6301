// Components and behaviours. A component belongs to one object; a behaviour is a component the
// game writes, with the engine's lifecycle calls, routines and delayed calls at hand.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Contact.h"
#include "engine/core/Handle.h"

namespace vox {

class Engine;
class FieldVisitor;
class Object;
class Routine;
struct TypeInfo;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *object_; }
    // The engine this component's world runs in: the way to its modules, content and scenes.
    // Only for an attached component (made by Object::add or a scene load).
    Engine& engine() const;
    bool attached() const { return object_ != nullptr; }
    ObjectHandle objectHandle() const;
    uint64_t serial() const { return serial_; }
    const TypeInfo* type() const { return type_; }
    const char* typeName() const;

    // A disabled component gets no lifecycle calls (renderers stop drawing, bodies stay).
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, not being removed, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool removed() const { return removed_; }

    // Designer fields, visited by the loader, --watch and the tests.
    virtual void visitFields(FieldVisitor&) {}

    // Lifecycle, in frame order. onCreate runs once, when the object is first active.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    // Once a frame, after the input step (window events, the microphones' newest samples) and
    // the starts, before any fixed step or per-frame call, at any time scale: the place to turn
    // this frame's raw input into the figures the rest of the frame reads (the voice level), so
    // that a physics step never acts on the previous frame's voice.
    virtual void onEarlyFrame() {}
    virtual void onFixedStep() {}
    virtual void onFrame() {}
    virtual void onLateFrame() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    // Contacts and triggers, dispatched after each physics step.
    virtual void onCollisionBegin(const Contact&) {}
    virtual void onCollisionEnd(const Contact&) {}
    virtual void onTriggerBegin(const Contact&) {}
    virtual void onTriggerEnd(const Contact&) {}
    // A pointer press that began (and ended) on this object's collider.
    virtual void onPressBegin() {}
    virtual void onPressEnd() {}

private:
    friend class Object;
    friend class World;
    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint64_t serial_ = 0;
    bool enabled_ = true;
    bool removed_ = false;
    bool created_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // onEnable ran and onDisable has not
};

class Behaviour : public Component {
public:
    // Starts a routine owned by this behaviour; it runs at once until its first wait.
    void startRoutine(Routine routine, std::string_view name = {});
    // Starts a routine registered under `name` for this behaviour's type.
    bool startRoutine(std::string_view name);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();

    // Calls the operation `op` of this behaviour after `seconds` of scaled time.
    void invoke(std::string_view op, float seconds);
    void cancelInvoke(std::string_view op = {});
    bool isInvoking(std::string_view op) const;
};

}  // namespace vox
