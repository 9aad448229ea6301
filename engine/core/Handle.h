// Generation-checked handles. Every reference between objects is one of these: a handle to an
// object that was destroyed (or to an object of a world that is gone) reads as empty and never
// dangles.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

namespace vox {

class Object;
class Component;
class World;

// What a world's handles hold of it. It outlives its world for as long as a handle does, and
// reads empty once the world is gone, so a handle finds its own world without asking anyone
// which world is running (two engines in one process each resolve their own).
struct WorldAnchor {
    World* world = nullptr;
    // Atomic because a handle may be dropped on a thread other than its world's (a service
    // callback that held one, destroyed on the worker that ran it).
    std::atomic<uint32_t> refs{1};
};

class ObjectHandle {
public:
    ObjectHandle() = default;
    ObjectHandle(WorldAnchor* world, uint32_t index, uint32_t generation)
        : world_(world), index_(index), generation_(generation) {
        retain();
    }
    ObjectHandle(const ObjectHandle& o) noexcept
        : world_(o.world_), index_(o.index_), generation_(o.generation_) {
        retain();
    }
    ObjectHandle(ObjectHandle&& o) noexcept
        : world_(o.world_), index_(o.index_), generation_(o.generation_) {
        o.world_ = nullptr, o.index_ = 0, o.generation_ = 0;
    }
    ObjectHandle& operator=(const ObjectHandle& o) noexcept {
        if (world_ != o.world_) {
            ObjectHandle copy(o);
            swap(copy);
        } else {
            index_ = o.index_, generation_ = o.generation_;
        }
        return *this;
    }
    ObjectHandle& operator=(ObjectHandle&& o) noexcept {
        ObjectHandle moved(std::move(o));
        swap(moved);
        return *this;
    }
    ~ObjectHandle() { release(); }

    // The object, or nullptr once it (or its world) is destroyed.
    Object* get() const;
    Object* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const ObjectHandle& o) const {
        return world_ == o.world_ && index_ == o.index_ && generation_ == o.generation_;
    }
    bool isNull() const { return generation_ == 0; }
    uint32_t index() const { return index_; }
    uint32_t generation() const { return generation_; }

private:
    void retain() const {
        if (world_) world_->refs.fetch_add(1, std::memory_order_relaxed);
    }
    void release() {
        if (world_ && world_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete world_;
        world_ = nullptr;
    }
    void swap(ObjectHandle& o) noexcept {
        std::swap(world_, o.world_);
        std::swap(index_, o.index_);
        std::swap(generation_, o.generation_);
    }

    WorldAnchor* world_ = nullptr;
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
