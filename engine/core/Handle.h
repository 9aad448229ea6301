// Generation-checked handles. Every reference between objects is one of these: a handle to an
// object that was destroyed (or to an object of a world that is gone) reads as empty and never
// dangles.
#pragma once

#include <cstdint>

namespace vox {

class Object;
class Component;

class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(uint32_t world, uint32_t index, uint32_t generation)
        : world_(world), index_(index), generation_(generation) {}

    // The object, or nullptr once it is destroyed.
    Object* get() const;
    Object* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectHandle& o) const = default;
    bool isNull() const { return generation_ == 0; }
    uint32_t index() const { return index_; }
    uint32_t generation() const { return generation_; }

private:
    uint32_t world_ = 0;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // 0 means "never pointed at anything"
};

// Untyped part of a component reference; the loader fills it through pick().
class RefBase {
public:
    virtual ~RefBase() = default;
    Component* getBase() const;
    ObjectHandle object() const { return object_; }
    void reset() { object_ = {}, serial_ = 0, ptr_ = nullptr; }
    // Points the reference at the first fitting component of `o`; false when it has none.
    bool bind(Object* o);
    void bindComponent(Component* c);
    // Name of the component type this reference expects, for error messages.
    virtual const char* expected() const = 0;

protected:
    virtual Component* pick(Object& o) const = 0;

private:
    ObjectHandle object_;
    uint64_t serial_ = 0;
    Component* ptr_ = nullptr;
};

// A reference to a component of type T on some object. Reads empty when the object is
// destroyed or the component removed.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(T* c) { if (c) bindComponent(c); }  // NOLINT: refs are made from pointers all the time
    Ref& operator=(T* c) {
        if (c) bindComponent(c); else reset();
        return *this;
    }
    T* get() const { return static_cast<T*>(getBase()); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* c) const { return get() == c; }
    const char* expected() const override;

protected:
    Component* pick(Object& o) const override;
};

}  // namespace vox
