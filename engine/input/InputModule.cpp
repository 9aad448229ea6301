// Input state per frame, and the dispatch of presses to widgets and object colliders.
#include "engine/input/InputModule.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/InputRouter.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"

namespace vox {

// Handles each frame's events in two passes over the same list, frame_. frameBegin gathers them
// and folds them into the state the game polls; beforeFrame then replays them as calls to the
// router and, for presses it does not take, to object colliders. The state is therefore complete
// before the first widget or component hears of a press. presses_ links the two ends of a collider
// press, so its release reaches the object it began on.
InputModule::InputModule(Engine& engine) : engine_(engine) {}
InputModule::~InputModule() = default;

void InputModule::inject(InputEvent e) {
    queue_.push_back(std::move(e));
}

void InputModule::setTextInputActive(bool on) {
    // The hook hears changes only; asking again for the current state does nothing.
    if (on == textInput_) return;
    textInput_ = on;
    if (textHook_) textHook_(on);
}

void InputModule::frameBegin(Engine& engine) {
    down_.fill(false);
    up_.fill(false);
    // Keeps the held bit and drops last frame's down and up: a key pressed last frame goes from 3
    // to 1.
    for (auto& k : keys_) k &= 1;
    for (auto& b : pads_) b &= 1;
    typed_.clear();
    // An ended touch stays listed for the frame it ended in, so the game can see that phase, and
    // goes here at the start of the next.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta = {};
    }

    frame_.clear();
    if (source_) source_(frame_);
    // Injected events follow the window's, and the script's follow both; later events win where
    // they set the same state.
    for (auto& e : queue_) frame_.push_back(std::move(e));
    queue_.clear();
    if (script_) {
        World& world = engine.world();
        script_->take(
            engine.time().unscaledTime,
            [this, &world](const std::string& name) -> std::optional<Vec2> {
                Object* o = world.find(name);
                return o ? pressPoint(*o) : std::nullopt;
            },
            frame_);
    }
    // Read once for the whole batch: a text field opened by one of these events, which reach the
    // router only in beforeFrame, holds keys back from the next frame on.
    bool keysToGame = !(router_ && router_->editingText());
    for (const InputEvent& e : frame_) apply(e, keysToGame);
}

void InputModule::apply(const InputEvent& e, bool keysToGame) {
    using T = InputEvent::Type;
    auto findTouch = [this](int id) {
        return std::find_if(touches_.begin(), touches_.end(),
                            [id](const Touch& t) { return t.id == id; });
    };
    switch (e.type) {
        case T::PointerDown:
            pointer_ = e.position;
            if (valid(e.button)) held_[size_t(e.button)] = down_[size_t(e.button)] = true;
            break;
        case T::PointerUp:
            pointer_ = e.position;
            // A release without a press is no "up". Press and release within one frame leave down
            // and up both true and held false.
            if (valid(e.button) && held_[size_t(e.button)]) {
                held_[size_t(e.button)] = false;
                up_[size_t(e.button)] = true;
            }
            break;
        case T::PointerMove:
            pointer_ = e.position;
            break;
        case T::TouchBegin: {
            auto it = findTouch(e.finger);
            if (it == touches_.end())
                touches_.push_back(Touch{e.finger, e.position, {}, TouchPhase::Began});
            else
                *it = Touch{e.finger, e.position, {}, TouchPhase::Began};
            // Later fingers do not take over when this one lifts; the pointer waits for the next
            // TouchBegin.
            if (primaryFinger_ < 0) {
                // The first finger is also the pointer, so a tap reads as a click.
                primaryFinger_ = e.finger;
                pointer_ = e.position;
                held_[0] = down_[0] = true;
            }
            break;
        }
        case T::TouchMove:
        case T::TouchEnd: {
            auto it = findTouch(e.finger);
            if (it == touches_.end()) break;
            // Adds up over the frame's moves: x going from 10 to 14 to 20 gives a delta of 10.
            it->delta += e.position - it->position;
            it->position = e.position;
            if (e.type == T::TouchEnd)
                it->phase = TouchPhase::Ended;
            else if (it->phase != TouchPhase::Began)
                it->phase = TouchPhase::Moved;
            if (e.finger == primaryFinger_) {
                pointer_ = e.position;
                if (e.type == T::TouchEnd) {
                    held_[0] = false;
                    up_[0] = true;
                    primaryFinger_ = -1;
                }
            }
            break;
        }
        case T::KeyDown:
            // Bit 4 is kept so that a release earlier in the frame is not lost: held 1, released
            // 4, pressed again 7.
            if (!e.repeat && keysToGame && e.key != Key::Unknown)
                keys_[size_t(e.key)] = 1 | 2 | (keys_[size_t(e.key)] & 4);
            break;
        // Not gated by keysToGame, so a key held when a text field takes the keyboard can still be
        // let go.
        case T::KeyUp:
            if (e.key != Key::Unknown && (keys_[size_t(e.key)] & 1))
                keys_[size_t(e.key)] = uint8_t((keys_[size_t(e.key)] & 2) | 4);
            break;
        case T::Text:
            if (keysToGame) typed_ += e.text;
            break;
        case T::PadDown:
            if (e.pad < PadButton::Count) pads_[size_t(e.pad)] = 1 | 2 | (pads_[size_t(e.pad)] & 4);
            break;
        case T::PadUp:
            // PadButton::Count, the default of an event's pad, would index past the array.
            if (e.pad < PadButton::Count && (pads_[size_t(e.pad)] & 1))
                pads_[size_t(e.pad)] = uint8_t((pads_[size_t(e.pad)] & 2) | 4);
            break;
        case T::PadStick:
            stick_ = {std::clamp(e.position.x, -1.0f, 1.0f), std::clamp(e.position.y, -1.0f, 1.0f)};
            break;
        case T::PadLost:
            // Held buttons are released as by PadUp, so the game sees their "up"; buttons not held
            // are left alone.
            for (auto& b : pads_)
                if (b & 1) b = uint8_t((b & 2) | 4);
            stick_ = {};
            break;
    }
    switch (e.type) {
        case T::PointerDown:
            lastDevice_ = InputDevice::Pointer;
            break;
        case T::TouchBegin:
            lastDevice_ = InputDevice::Touch;
            break;
        case T::KeyDown:
            lastDevice_ = InputDevice::Keys;
            break;
        case T::PadDown:
            lastDevice_ = InputDevice::Pad;
            break;
        case T::PadStick:
            // Only a push past half way counts as steering, so a slightly off-centre stick does
            // not take over from another device.
            if (std::abs(e.position.x) > 0.5f || std::abs(e.position.y) > 0.5f)
                lastDevice_ = InputDevice::Pad;
            break;
        default:
            break;
    }
}

void InputModule::beforeFrame(Engine&) {
    using T = InputEvent::Type;
    // Copy: a widget's operation may inject more input or change the scene.
    std::vector<InputEvent> events = frame_;
    for (const InputEvent& e : events) {
        bool touch = e.type == T::TouchBegin || e.type == T::TouchMove || e.type == T::TouchEnd;
        // Widgets and colliders are pressed by the primary button only; the others can still be
        // polled.
        if (!touch && e.button != 0 && (e.type == T::PointerDown || e.type == T::PointerUp))
            continue;
        int pointer = touch ? e.finger : kMousePointer;
        switch (e.type) {
            case T::PointerDown:
            case T::TouchBegin:
                if (!(router_ && router_->pointerDown(pointer, e.position)))
                    pressBegin(pointer, e.position);
                break;
            case T::PointerMove:
            case T::TouchMove:
                if (router_) router_->pointerMove(pointer, e.position);
                break;
            case T::PointerUp:
            case T::TouchEnd:
                if (router_) router_->pointerUp(pointer, e.position);
                // Runs whatever the router did with the release, because the press may have begun
                // on an object and ended over a widget. Without a recorded press it does nothing.
                pressEnd(pointer);
                break;
            case T::KeyDown:
                if (router_) router_->key(e);
                break;
            case T::Text:
                if (router_) router_->text(e.text);
                break;
            case T::KeyUp:
            case T::PadDown:  // the UI module moves its pad focus from the frame's events
            case T::PadUp:
            case T::PadStick:
            case T::PadLost:
                break;
        }
    }
}

void InputModule::pressBegin(int pointer, Vec2 canvas) {
    pressEnd(pointer);  // a press whose end was lost ends before a new one begins
    Camera* cam = Camera::main(engine_.world());
    const ColliderPicker& pick = picker_;
    // Without a camera or a picker, or outside the camera's viewport, the press reaches no object.
    if (!cam || !pick || !cam->viewport().contains(canvas)) return;
    std::vector<ObjectHandle> hits = pick(cam->canvasToWorld(canvas));
    Object* o = nullptr;
    // Hits come topmost first, so the first one still alive and active takes the press, and an
    // inactive object does not block those behind it.
    for (const ObjectHandle& h : hits) {
        Object* hit = h.get();
        if (hit && hit->activeInHierarchy()) {
            o = hit;
            break;
        }
    }
    if (!o) return;
    // Recorded before the callbacks run, since onPressBegin may destroy the object or change the
    // scene; o is not used after them.
    presses_.push_back({pointer, o->handle()});
    o->world().forEachActiveComponent(*o, [](Component& c) { c.onPressBegin(); });
}

void InputModule::pressEnd(int pointer) {
    auto it = std::find_if(presses_.begin(), presses_.end(),
                           [pointer](const auto& p) { return p.first == pointer; });
    if (it == presses_.end()) return;
    // The handle is copied and the entry erased before onPressEnd runs, so callbacks that alter
    // presses_ cannot invalidate the iterator. If the object is gone, the press ends silently.
    ObjectHandle h = it->second;
    presses_.erase(it);
    // The end goes to the object the press began on, wherever the pointer is now.
    if (Object* o = h.get())
        o->world().forEachActiveComponent(*o, [](Component& c) { c.onPressEnd(); });
}

ObjectHandle InputModule::pressedObject(int pointer) const {
    for (auto& [p, h] : presses_)
        if (p == pointer) return h;
    return {};
}

void InputModule::sceneUnloading(Engine&) {
    // Open presses are dropped without onPressEnd; a release arriving later finds no entry.
    presses_.clear();
}

std::optional<Vec2> InputModule::pressPoint(const Object& o) const {
    // A widget's own point comes first; an object without one is projected through the main
    // camera, and with no camera either there is no point.
    if (router_)
        if (auto p = router_->pressPoint(o)) return p;
    Camera* cam = Camera::main(o.world());
    if (!cam) return std::nullopt;
    return cam->worldToCanvas(o.position().xy());
}


}  // namespace vox
