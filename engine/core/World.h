// The world: every object of the running game, their lifecycle calls in frame order, the queue
// of destroys, and the routines and delayed calls that belong to them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Operations.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace vox {

class Engine;

class World {
public:
    // A world belongs to its engine, which makes it; its objects reach the engine through it.
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return engine_; }

    Time& time() { return time_; }
    const Time& time() const { return time_; }

    // Makes an empty object. Its components' onCreate runs when they are attached, if it is
    // active (objects made by the loader are staged first and created when the scene starts).
    Object* create(std::string name = "Object", Object* parent = nullptr);
    Object* resolve(uint32_t index, uint32_t generation) const;

    // Queues the object (and its children) for destruction at the end of this frame, or after
    // `delay` seconds of scaled time.
    void destroy(Object* o, float delay = 0);
    void markSurvivor(Object* o);

    // Finding objects (active ones only, like a player would see them; staged objects never).
    Object* find(std::string_view name) const;
    Object* findWithTag(std::string_view tag) const;
    std::vector<Object*> findAllWithTag(std::string_view tag) const;
    // Finds by name also among inactive objects.
    Object* findAny(std::string_view name) const;
    template <class T>
    T* findComponent() const {
        for (Object* o : order_)
            if (o && o->activeInHierarchy() && !o->destroying())
                if (auto* t = o->get<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents() const {
        std::vector<T*> out;
        for (Object* o : order_)
            if (o && o->activeInHierarchy() && !o->destroying())
                for (T* t : o->getAll<T>()) out.push_back(t);
        return out;
    }
    // Every live object in creation order (including inactive ones).
    std::vector<Object*> objects() const;
    size_t objectCount() const { return liveCount_; }

    // Frame phases, called by the engine in this order.
    void runStarts();
    // What became active during the frame, after its starts (a screen opened by a press): its
    // start, and its frame and late-frame calls, so that the frame it is first drawn in shows
    // the state its scripts give it, not the scene file's.
    void runLateStarts();
    void runEarlyFrame();
    void runFixedStep();
    void runFrame();
    void runLateFrame();
    void runScheduled();  // due delayed calls and routines
    void endFrame();      // queued removals and destroys

    // Scene change: destroys everything but the survivors, now.
    void clearForSceneLoad();
    // Staged objects are built by a scene load and entered all at once.
    void setStaged(Object* o, bool staged);
    void enterStaged(const std::vector<ObjectHandle>& roots);
    void discardStaged(const std::vector<ObjectHandle>& roots);

    // Routines and delayed calls.
    void startRoutine(Component& owner, Routine routine, std::string_view name);
    void stopRoutines(const Component& owner, std::string_view name = {});
    size_t routineCount() const { return routines_.size(); }
    void invoke(Component& owner, std::string_view op, float seconds, OpArg arg = {});
    void cancelInvoke(const Component& owner, std::string_view op = {});
    bool isInvoking(const Component& owner, std::string_view op) const;

    // Calls f for each hook target; used by the physics and input bridges to dispatch events.
    void forEachActiveComponent(Object& o, const std::function<void(Component&)>& f);

    // Internal: called by Object.
    void componentAttached(Object& o, Component& c);
    void activeChanged(Object& o, bool nowActive);
    void componentEnabledChanged(Component& c, bool on);

private:
    struct Slot {
        std::unique_ptr<Object> object;
        uint32_t generation = 1;
    };
    struct RoutineEntry {
        ObjectHandle object;
        uint64_t owner;  // component serial
        std::string name;
        Routine::Handle handle;
        double wakeTime = 0;
        uint64_t wakeFrame = 0;
        bool dead = false;
    };
    struct Delayed {
        ObjectHandle object;
        uint64_t owner;  // component serial; 0 for a destroy
        std::string op;
        OpArg arg;
        double due;
        uint64_t seq;
    };

    void destroyNow(Object* o);
    void notifyCreate(Object& o);
    void notifyEnable(Object& o, bool on);
    void resumeRoutine(RoutineEntry& r);
    // Drops the destroyed objects' places from the order list and renumbers the rest.
    void compactOrder();
    void killRoutinesOf(const Object& o);
    void compactRoutines();
    template <class F>
    void eachActive(F&& f);

    Engine& engine_;
    WorldAnchor* anchor_;  // what this world's handles hold; outlives the world while they do
    Time time_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<Object*> order_;  // creation order; nullptr where destroyed (compacted later)
    size_t liveCount_ = 0;
    uint64_t nextOrder_ = 1;
    uint64_t nextComponentSerial_ = 1;
    std::vector<ObjectHandle> pendingDestroy_;
    std::vector<std::pair<ObjectHandle, uint64_t>> pendingRemove_;
    std::vector<RoutineEntry> routines_;
    std::vector<Delayed> delayed_;
    uint64_t delayedSeq_ = 0;
    bool routinesDirty_ = false;
};

}  // namespace vox
