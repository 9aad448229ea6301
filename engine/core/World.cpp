// Object storage, lifecycle dispatch in frame order, destroys, routines and delayed calls.
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace vox {

Object* ObjectHandle::get() const {
    World* w = world_ ? world_->world : nullptr;
    return w ? w->resolve(index_, generation_) : nullptr;
}

// The stored pointer is not followed until the object confirms it still owns a component with this
// serial, so a reference to a removed component reads null.
Component* RefBase::getBase() const {
    Object* o = object_.get();
    return o && o->owns(serial_) ? ptr_ : nullptr;
}

// A failed bind also clears the earlier target, so the reference does not keep pointing at the old
// component.
bool RefBase::bind(Object* o) {
    Component* c = o ? pick(*o) : nullptr;
    if (!c) {
        reset();
        return false;
    }
    bindComponent(c);
    return true;
}

void RefBase::bindComponent(Component* c) {
    object_ = c->objectHandle();
    serial_ = c->serial();
    ptr_ = c;
}

World::World(Engine& engine) : engine_(engine), anchor_(new WorldAnchor{this}) {
    slots_.reserve(1024);
    order_.reserve(1024);
}

World::~World() {
    // Routines first: their frames may point at components.
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    // Every object is still in its slot during these calls, so a component can reach others from
    // onDestroy. Components that had no onCreate get no onDestroy.
    for (auto& s : slots_)
        if (s.object)
            for (auto& c : s.object->components_)
                if (c->created_) c->onDestroy();
    slots_.clear();
    // Handles kept past the world (in a static, in the app's state) read empty from now on.
    anchor_->world = nullptr;
    if (anchor_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete anchor_;
}

// A slot is reused after its object dies, with a raised generation. A handle made for generation 3
// therefore reads null once the slot is at 4, even if a new object lives there.
Object* World::resolve(uint32_t index, uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == generation ? s.object.get() : nullptr;
}

Object* World::create(std::string name, Object* parent) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.object.reset(new Object(this, ObjectHandle(anchor_, index, slot.generation)));
    Object* o = slot.object.get();
    o->name_ = std::move(name);
    o->order_ = nextOrder_++;
    // The position in order_ is remembered so that destroyNow can blank the entry without a
    // search; compactOrder must keep it up to date.
    o->orderSlot_ = order_.size();
    order_.push_back(o);
    ++liveCount_;
    if (parent) {
        o->staged_ = parent->staged_;
        o->setParent(parent, false);
    }
    return o;
}

// The serial is given even on an inactive object, because references, routines and delayed calls
// identify a component by it. There, onCreate waits until activeChanged or enterStaged calls
// notifyCreate.
void World::componentAttached(Object& o, Component& c) {
    c.serial_ = nextComponentSerial_++;
    if (!o.activeInHierarchy()) return;
    c.created_ = true;
    c.onCreate();
    // onCreate may have disabled or removed the component, switched its object off or already
    // caused onEnable, so all of this is tested again.
    if (c.enabled_ && !c.removed_ && o.activeInHierarchy() && !c.enableNotified_) {
        c.enableNotified_ = true;
        c.onEnable();
    }
}

void World::notifyCreate(Object& o) {
    // Goes by index and reads the size each time, because onCreate may add components and move the
    // array. created_ is set before the call so that a nested pass does not create the same
    // component twice.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->created_ || c->removed_) continue;
        c->created_ = true;
        c->onCreate();
        if (!o.activeInHierarchy()) return;
    }
}

// enableNotified_ pairs the two calls: onDisable goes just to a component that has had onEnable,
// and neither is repeated while the state stays the same.
void World::notifyEnable(Object& o, bool on) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component* c = o.components_[i].get();
        if (c->removed_ || !c->created_) continue;
        if (on && c->enabled_ && !c->enableNotified_) {
            c->enableNotified_ = true;
            c->onEnable();
        } else if (!on && c->enableNotified_) {
            c->enableNotified_ = false;
            c->onDisable();
        }
    }
}

void World::activeChanged(Object& o, bool nowActive) {
    if (nowActive) {
        notifyCreate(o);
        // An onCreate above may have switched the object off again, in which case nothing is
        // enabled.
        if (o.activeInHierarchy()) notifyEnable(o, true);
    } else {
        // Routines are marked dead before onDisable runs, so one started from onDisable is not
        // caught by this call.
        killRoutinesOf(o);
        notifyEnable(o, false);
    }
}

void World::componentEnabledChanged(Component& c, bool on) {
    if (!c.created_ || !c.object_->activeInHierarchy()) return;
    if (on && !c.enableNotified_) {
        c.enableNotified_ = true;
        c.onEnable();
    } else if (!on && c.enableNotified_) {
        c.enableNotified_ = false;
        c.onDisable();
    }
    // The component is queued by handle and serial, and endFrame erases it. Erasing it here would
    // pull it out from under a pass that is walking the components.
    if (c.removed_) pendingRemove_.push_back({c.object_->handle(), c.serial_});
}

void World::destroy(Object* o, float delay) {
    if (!o) return;
    if (delay > 0) {
        // Owner 0 marks this entry as a destroy rather than a call by name; runScheduled tests for
        // it. With a delay of 2 at game time 10, the entry falls due at 12.
        delayed_.push_back({o->handle(), 0, {}, {}, time_.time + delay, delayedSeq_++});
        return;
    }
    if (o->destroying_) return;
    o->destroying_ = true;
    // A handle is queued because the object may go earlier along with its parent; it then reads
    // null and endFrame passes over it.
    pendingDestroy_.push_back(o->handle());
}

void World::markSurvivor(Object* o) {
    if (!o) return;
    // Survival is a property of the root; a child survives with its root.
    Object* root = o;
    while (root->parent()) root = root->parent();
    root->survives_ = true;
}

Object* World::find(std::string_view name) const {
    for (Object* o : order_)
        if (o && o->activeInHierarchy() && o->name_ == name) return o;
    return nullptr;
}

// Unlike find, this also sees inactive objects, but not those of a scene still being staged.
Object* World::findAny(std::string_view name) const {
    for (Object* o : order_)
        if (o && !o->staged_ && o->name_ == name) return o;
    return nullptr;
}

Object* World::findWithTag(std::string_view tag) const {
    for (Object* o : order_)
        if (o && o->activeInHierarchy() && o->tag_ == tag) return o;
    return nullptr;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    for (Object* o : order_)
        if (o && o->activeInHierarchy() && o->tag_ == tag) out.push_back(o);
    return out;
}

std::vector<Object*> World::objects() const {
    std::vector<Object*> out;
    out.reserve(liveCount_);
    for (Object* o : order_)
        if (o && !o->staged_) out.push_back(o);
    return out;
}

template <class F>
void World::eachActive(F&& f) {
    // The count is taken once, so objects created during the pass wait for the next one. Indexes
    // are used because order_ may grow and move meanwhile, and a destroyed object leaves a null
    // there.
    size_t n = order_.size();
    for (size_t i = 0; i < n; ++i) {
        Object* o = order_[i];
        if (!o || !o->activeInHierarchy()) continue;
        auto& comps = o->components_;
        for (size_t k = 0; k < comps.size(); ++k) {
            Component* c = comps[k].get();
            if (!c->enabled_ || c->removed_ || !c->created_) continue;
            f(*c);
            // The callback may have switched its own object off; its remaining components are then
            // skipped.
            if (!o->activeInHierarchy()) break;
        }
    }
}

void World::runStarts() {
    eachActive([](Component& c) {
        if (!c.started_) {
            c.started_ = true;
            c.onStart();
        }
    });
}

void World::runLateStarts() {
    // Removed components and destroyed objects are let go at the frame's end: the pointers hold.
    std::vector<Component*> started;
    eachActive([&](Component& c) {
        if (!c.started_) {
            c.started_ = true;
            c.onStart();
            started.push_back(&c);
        }
    });
    // Components started this late still get their onFrame and onLateFrame in the same frame. Two
    // loops let every onFrame here finish before the first onLateFrame, and each call checks again
    // that the component is still active.
    for (Component* c : started)
        if (c->isActiveAndEnabled()) c->onFrame();
    for (Component* c : started)
        if (c->isActiveAndEnabled()) c->onLateFrame();
}

void World::runEarlyFrame() {
    eachActive([](Component& c) {
        // A component created after the start pass gets no frame callbacks until a start pass has
        // reached it.
        if (c.started_) c.onEarlyFrame();
    });
}

void World::runFixedStep() {
    eachActive([](Component& c) {
        if (c.started_) c.onFixedStep();
    });
}

void World::runFrame() {
    eachActive([](Component& c) {
        if (c.started_) c.onFrame();
    });
}

void World::runLateFrame() {
    eachActive([](Component& c) {
        if (c.started_) c.onLateFrame();
    });
}

// Unlike the frame passes, this also reaches components whose onStart has not run yet.
void World::forEachActiveComponent(Object& o, const std::function<void(Component&)>& f) {
    if (!o.activeInHierarchy()) return;
    for (size_t k = 0; k < o.components_.size(); ++k) {
        Component* c = o.components_[k].get();
        if (!c->enabled_ || c->removed_ || !c->created_) continue;
        f(*c);
        if (!o.activeInHierarchy()) break;
    }
}

// ---- destroys -----------------------------------------------------------------------------

void World::destroyNow(Object* o) {
    // Children first, so each sees its parent still there.
    while (!o->children_.empty()) {
        Object* c = o->children_.back().get();
        if (!c) {
            o->children_.pop_back();
            continue;
        }
        // The call erases the child from this list, which is what moves the loop forward.
        destroyNow(c);
    }
    // An object that is still active gets onDisable before onDestroy, the same order as when it is
    // switched off first.
    if (o->activeInHierarchy()) {
        killRoutinesOf(*o);
        notifyEnable(*o, false);
    }
    for (auto& c : o->components_)
        if (c->created_ && !c->removed_) c->onDestroy();
    // Marks once more, for routines started by the onDisable and onDestroy calls above.
    killRoutinesOf(*o);
    if (Object* p = o->parent()) {
        // Children go from the back (above), so the one leaving is found at once from there.
        auto& siblings = p->children_;
        auto it = std::find(siblings.rbegin(), siblings.rend(), o->handle_);
        // A reverse iterator's base() lies one past its element. With children A, B, C and it at
        // B, it.base() is C and std::next(it).base() is B, the one to erase.
        if (it != siblings.rend()) siblings.erase(std::next(it).base());
    }
    uint32_t index = o->handle_.index();
    // The entry is blanked rather than erased so that the positions of the others hold, both for a
    // running pass and for their orderSlot_.
    if (o->orderSlot_ < order_.size() && order_[o->orderSlot_] == o) order_[o->orderSlot_] = nullptr;
    Slot& slot = slots_[index];
    // Raising the generation makes every handle to this object read null. The wrap goes to 1 and
    // passes over 0.
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    // The object is moved out and dies at the end of the function, when its slot is already empty
    // and listed as free.
    std::unique_ptr<Object> dying = std::move(slot.object);
    free_.push_back(index);
    --liveCount_;
}

void World::endFrame() {
    // Removals come before destroys. Indexed loops also take in entries that an onDestroy adds to
    // the queue, and the entry is copied because the queue may move.
    for (size_t i = 0; i < pendingRemove_.size(); ++i) {
        auto [h, serial] = pendingRemove_[i];
        if (Object* o = h.get()) {
            auto& comps = o->components_;
            for (size_t k = 0; k < comps.size(); ++k)
                if (comps[k]->serial_ == serial) {
                    if (comps[k]->created_) comps[k]->onDestroy();
                    comps.erase(comps.begin() + long(k));
                    break;
                }
        }
    }
    pendingRemove_.clear();
    for (size_t i = 0; i < pendingDestroy_.size(); ++i)
        if (Object* o = pendingDestroy_[i].get()) destroyNow(o);
    pendingDestroy_.clear();
    compactRoutines();
    // Compacts when more than half of the entries are holes, so the cost is spread over many
    // destroys: 200 entries with 90 live exceed 180 and are compacted, with 110 live they are not.
    // Lists of up to 64 entries are left alone.
    if (order_.size() > 64 && order_.size() > liveCount_ * 2) compactOrder();
}

void World::compactOrder() {
    std::erase(order_, nullptr);
    for (size_t i = 0; i < order_.size(); ++i) order_[i]->orderSlot_ = i;
}

void World::clearForSceneLoad() {
    // The roots are gathered first because destroyNow runs callbacks that may add to order_.
    std::vector<Object*> roots;
    for (Object* o : order_)
        if (o && !o->parent() && !o->survives_ && !o->staged_) roots.push_back(o);
    // All roots are marked before the first one goes, so a destroy() from a callback does not
    // queue any of them again.
    for (Object* o : roots) o->destroying_ = true;
    for (Object* o : roots) destroyNow(o);
    compactOrder();
    compactRoutines();
}

void World::setStaged(Object* o, bool staged) {
    o->staged_ = staged;
    for (auto& h : o->children_)
        if (Object* c = h.get()) setStaged(c, staged);
}

void World::enterStaged(const std::vector<ObjectHandle>& roots) {
    // Every object of the scene exists before any onCreate runs; then onCreate in build order.
    std::vector<Object*> entering;
    auto collect = [&](auto& self, Object* o) -> void {
        entering.push_back(o);
        for (auto& h : o->children_)
            if (Object* c = h.get()) self(self, c);
    };
    for (auto& h : roots)
        if (Object* o = h.get()) {
            // The staged mark is cleared on all roots before any callback, so findAny and
            // objects() already show the whole scene to the first onCreate.
            setStaged(o, false);
            collect(collect, o);
        }
    for (Object* o : entering)
        if (o->activeInHierarchy()) {
            notifyCreate(*o);
            if (o->activeInHierarchy()) notifyEnable(*o, true);
        }
}

// Destroys at once instead of at the frame's end. Components that were not created yet go without
// an onDestroy.
void World::discardStaged(const std::vector<ObjectHandle>& roots) {
    for (auto& h : roots)
        if (Object* o = h.get()) destroyNow(o);
    compactOrder();
}

// ---- routines -----------------------------------------------------------------------------

void World::startRoutine(Component& owner, Routine routine, std::string_view name) {
    RoutineEntry e;
    e.object = owner.objectHandle();
    e.owner = owner.serial();
    e.name = std::string(name);
    // The entry takes over the coroutine frame; the emptied Routine no longer destroys it when it
    // goes out of scope.
    e.handle = routine.release();
    // Lets killRoutinesOf return at once for objects that have not run a routine.
    owner.object().hadRoutines_ = true;
    routines_.push_back(std::move(e));
    // A routine is created suspended, so this first resume runs it up to its first wait before
    // startRoutine returns.
    resumeRoutine(routines_.back());
}

void World::resumeRoutine(RoutineEntry& entry) {
    Routine::Handle h = entry.handle;
    // The position survives a reallocation of routines_, where the reference would not. Stopping a
    // routine just marks its entry, so positions do not shift.
    size_t index = size_t(&entry - routines_.data());
    h.resume();  // may start or stop other routines: `entry` may move
    RoutineEntry& r = routines_[index];
    if (h.done()) {
        r.dead = true;
    } else if (!r.dead) {
        const RoutineWait& w = h.promise().wait;
        // A wakeFrame of 0 means a wait by time. A frame wait made in frame 100 stores 101, so it
        // cannot resume twice in one frame.
        r.wakeFrame = w.kind == RoutineWait::Kind::Frame ? time_.frameCount + 1 : 0;
        r.wakeTime = time_.time + w.seconds;
    }
    routinesDirty_ |= r.dead;
}

// Marks without destroying, because a routine may stop itself and its frame must outlive the code
// running in it. An empty name stops all of the owner's routines.
void World::stopRoutines(const Component& owner, std::string_view name) {
    for (auto& r : routines_)
        if (r.owner == owner.serial() && (name.empty() || r.name == name)) {
            r.dead = true;
            routinesDirty_ = true;
        }
}

void World::killRoutinesOf(const Object& o) {
    if (!o.hadRoutines_) return;
    for (auto& r : routines_)
        if (r.object == o.handle()) {
            r.dead = true;
            routinesDirty_ = true;
        }
}

// The call is queued even with a delay of zero and runs from runScheduled. A negative delay counts
// as zero.
void World::invoke(Component& owner, std::string_view op, float seconds, OpArg arg) {
    delayed_.push_back({owner.objectHandle(), owner.serial(), std::string(op), std::move(arg),
                        time_.time + std::max(0.0f, seconds), delayedSeq_++});
}

void World::cancelInvoke(const Component& owner, std::string_view op) {
    std::erase_if(delayed_, [&](const Delayed& d) {
        return d.owner == owner.serial() && (op.empty() || d.op == op);
    });
}

bool World::isInvoking(const Component& owner, std::string_view op) const {
    return std::any_of(delayed_.begin(), delayed_.end(), [&](const Delayed& d) {
        return d.owner == owner.serial() && (op.empty() || d.op == op);
    });
}

void World::runScheduled() {
    // Due delayed calls, in due order, then routines.
    if (!delayed_.empty()) {
        // Due entries are moved out before any runs, so calls that add to or cancel from delayed_
        // do not disturb the loop, and a newly added one waits for the next pass.
        std::vector<Delayed> due;
        std::erase_if(delayed_, [&](Delayed& d) {
            // The margin absorbs rounding in the summed time: ten steps of 0.1 add up to just
            // under 1.0, and a call due at 1.0 still runs then.
            if (d.due > time_.time + 1e-9) return false;
            due.push_back(std::move(d));
            return true;
        });
        std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
            // Calls due at the same moment run in the order they were queued.
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        for (auto& d : due) {
            Object* o = d.object.get();
            if (!o) continue;  // the object is gone: the call is dropped
            if (d.owner == 0) {
                destroy(o);
                continue;
            }
            // The component is looked up by serial because it may have been removed since the call
            // was queued.
            for (size_t k = 0; k < o->components_.size(); ++k) {
                Component* c = o->components_[k].get();
                if (c->serial_ != d.owner) continue;
                if (!c->removed_) callOperation(*c, d.op, d.arg);
                break;
            }
        }
    }
    // Routines started during this loop have already run to their first wait, so they are left for
    // the next pass.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& r = routines_[i];
        if (r.dead) continue;
        Object* o = r.object.get();
        if (!o || !o->activeInHierarchy() || !o->owns(r.owner)) {
            r.dead = true;
            routinesDirty_ = true;
            continue;
        }
        // r must not be used after resumeRoutine, since starting another routine may move the
        // list.
        bool wake = r.wakeFrame ? time_.frameCount >= r.wakeFrame : time_.time + 1e-9 >= r.wakeTime;
        if (wake) resumeRoutine(r);
    }
    compactRoutines();
}

// Frames are destroyed here, apart from where routines are marked dead, and before their entries
// go, since an entry holds the handle needed to free its frame.
void World::compactRoutines() {
    if (!routinesDirty_) return;
    for (auto& r : routines_)
        if (r.dead && r.handle) r.handle.destroy(), r.handle = {};
    std::erase_if(routines_, [](const RoutineEntry& r) { return r.dead; });
    routinesDirty_ = false;
}

}  // namespace vox
