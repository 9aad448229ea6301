// Contact and trigger events between colliders. Box2D's callbacks only record what happened
// during a step (or when a collider left the world); after the step the events are handed to
// the behaviours of both objects in the order they were recorded. A begin whose objects were
// destroyed or hidden meanwhile is dropped, and an end is handed out only after its begin was,
// so every behaviour sees its contacts begin and end in pairs.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

class b2Contact;
class b2ContactListener;

namespace vox {

class Object;
class World;

class ContactQueue {
  public:
    ContactQueue();
    ~ContactQueue();
    ContactQueue(const ContactQueue&) = delete;
    ContactQueue& operator=(const ContactQueue&) = delete;

    // The listener to give the Box2D world.
    b2ContactListener* listener();

    // Hands the recorded events to the behaviours. Events recorded meanwhile (a handler that
    // turns a collider into a trigger, say) wait for the next dispatch.
    void dispatch(World& world);
    size_t pending() const { return events_.size(); }
    // Forgets everything: recorded events and which pairs are touching.
    void clear();

    // A collider's fixture is about to be made again with a new shape (a refit): the ends that
    // taking the old fixture out records are held back, and a begin of the same pair in the next
    // step cancels its held end, so a contact that goes on through a refit is heard as one (a
    // platform that grows keeps its rider). An end whose pair did not begin again is handed out
    // after the step, as an ordinary end.
    void holdEndsOf(uint64_t collider);
    // Called after each Box2D step.
    void stepped() { steppedSinceHold_ = !held_.empty(); }

    // Whether the object (or a parent of it) is queued for destruction.
    static bool leaving(const Object& o);

  private:
    struct Side {
        ObjectHandle object;      // the collider's object
        ObjectHandle bodyObject;  // the object of the body it belongs to, when that is another
        uint64_t collider = 0;    // the collider's serial
        std::string tag;          // the object's tag when the contact was recorded
        Vec2 velocity;            // of its body at the contact point
    };
    struct Event {
        bool begin = false;
        bool trigger = false;
        Side a, b;
        Vec2 point, normal;  // normal from a towards b
    };
    class Listener;
    friend class Listener;

    void record(b2Contact* contact, bool begin);
    void deliver(World& world, const Event& e, const Side& self, const Side& other, bool flip);

    std::unique_ptr<Listener> listener_;
    std::vector<Event> events_;
    std::set<std::pair<uint64_t, uint64_t>> touching_;  // pairs whose begin was handed out
    struct Held {
        Event end;
        bool resumed = false;  // the pair began again: neither the end nor the begin is heard
    };
    std::set<uint64_t> holding_;  // colliders being refitted
    std::vector<Held> held_;
    bool steppedSinceHold_ = false;
};

}  // namespace vox
