// Input for one engine: events from the window (or injected by tests and input scripts) are
// taken at the start of every frame into the state the game reads (pointer, touches, keys,
// typed text); just before the behaviours' per-frame calls they go to the widgets and then to
// presses on object colliders.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Module.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "engine/input/Touch.h"

namespace vox {

class InputRouter;
class Object;

// Objects whose colliders contain `world`, topmost first: the input side asks, the physics side
// answers (neither includes the other; the physics module sets it on its engine's input).
using ColliderPicker = std::function<std::vector<ObjectHandle>(Vec2 world)>;

class InputModule : public Module {
  public:
    explicit InputModule(Engine& engine);
    ~InputModule() override;

    // Queues an event for the start of the next frame.
    void inject(InputEvent e);
    // Where window events come from (the window loop polls SDL here).
    void setEventSource(std::function<void(std::vector<InputEvent>&)> source) {
        source_ = std::move(source);
    }
    void setRouter(InputRouter* router) { router_ = router; }
    // Who answers which objects lie under a press (see ColliderPicker); none: presses reach only
    // widgets.
    void setColliderPicker(ColliderPicker picker) { picker_ = std::move(picker); }
    const ColliderPicker& colliderPicker() const { return picker_; }
    // Called when a text field starts or stops wanting the keyboard (the window turns SDL text
    // input, and on phones the on-screen keyboard, on and off).
    void setTextInputHook(std::function<void(bool)> hook) { textHook_ = std::move(hook); }
    void setTextInputActive(bool on);
    void setScript(InputScript script) { script_ = std::move(script); }
    bool hasScript() const { return script_.has_value(); }
    // Whether the script has handed in its last event (true when there is none).
    bool scriptFinished() const { return !script_ || script_->finished(); }

    // State for this frame.
    bool buttonHeld(int button) const { return valid(button) && held_[size_t(button)]; }
    bool buttonDown(int button) const { return valid(button) && down_[size_t(button)]; }
    bool buttonUp(int button) const { return valid(button) && up_[size_t(button)]; }
    Vec2 pointerPosition() const { return pointer_; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool keyHeld(Key k) const { return keyState(k, 1); }
    bool keyDown(Key k) const { return keyState(k, 2); }
    bool keyUp(Key k) const { return keyState(k, 4); }
    const std::string& typedText() const { return typed_; }
    bool padHeld(PadButton b) const { return padState(b, 1); }
    bool padDown(PadButton b) const { return padState(b, 2); }
    bool padUp(PadButton b) const { return padState(b, 4); }
    Vec2 stick() const { return stick_; }
    // What the player steered with last (a key, a pad, the mouse or a finger).
    InputDevice lastDevice() const { return lastDevice_; }
    // The events taken this frame, in order.
    const std::vector<InputEvent>& frameEvents() const { return frame_; }

    // Where to press an object: its widget, or its position through the main camera.
    std::optional<Vec2> pressPoint(const Object& o) const;
    // The object a press is held on, for a pointer (kMousePointer or a finger id).
    ObjectHandle pressedObject(int pointer) const;

    void frameBegin(Engine& engine) override;
    void beforeFrame(Engine& engine) override;
    void sceneUnloading(Engine& engine) override;

  private:
    static bool valid(int b) { return b >= 0 && b < 3; }
    bool keyState(Key k, uint8_t bit) const {
        size_t i = size_t(k);
        return i < keys_.size() && (keys_[i] & bit) != 0;
    }
    bool padState(PadButton b, uint8_t bit) const {
        size_t i = size_t(b);
        return i < pads_.size() && (pads_[i] & bit) != 0;
    }
    void apply(const InputEvent& e, bool keysToGame);
    void pressBegin(int pointer, Vec2 canvas);
    void pressEnd(int pointer);

    Engine& engine_;
    std::vector<InputEvent> queue_;
    std::vector<InputEvent> frame_;
    std::function<void(std::vector<InputEvent>&)> source_;
    std::function<void(bool)> textHook_;
    InputRouter* router_ = nullptr;
    ColliderPicker picker_;
    std::optional<InputScript> script_;
    bool textInput_ = false;

    std::array<bool, 3> held_{}, down_{}, up_{};
    Vec2 pointer_{};
    int primaryFinger_ = -1;  // the finger that drives the pointer, as on a phone
    std::vector<Touch> touches_;
    std::array<uint8_t, size_t(Key::Count)> keys_{};  // bits: 1 held, 2 down, 4 up
    std::string typed_;
    std::array<uint8_t, size_t(PadButton::Count)> pads_{};  // bits as for keys
    Vec2 stick_{};
    InputDevice lastDevice_ = InputDevice::None;
    std::vector<std::pair<int, ObjectHandle>> presses_;  // pointer → object its press began on
};


}  // namespace vox
