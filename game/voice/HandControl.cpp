// Keys and touches in place of the voice.
#include "game/voice/HandControl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UiModule.h"

namespace game {

namespace {

constexpr vox::Key kWalkKeys[] = {vox::Key::Right, vox::Key::D};
constexpr vox::Key kJumpKeys[] = {vox::Key::Space, vox::Key::Up, vox::Key::W};

template <size_t N>
bool anyHeld(const vox::Engine& engine, const vox::Key (&keys)[N]) {
    return std::any_of(std::begin(keys), std::end(keys), [&](vox::Key k) {
        return vox::Input::keyHeld(engine, k) || vox::Input::keyDown(engine, k);
    });
}

template <size_t N>
bool anyDown(const vox::Engine& engine, const vox::Key (&keys)[N]) {
    return std::any_of(std::begin(keys), std::end(keys),
                       [&](vox::Key k) { return vox::Input::keyDown(engine, k); });
}

// A press at `p` that no widget takes: it lands on the game itself.
bool besideWidgets(const vox::Engine& engine, vox::Vec2 p) {
    vox::UiModule* ui = engine.module<vox::UiModule>();
    return !ui || ui->widgetAt(p) == nullptr;
}

}  // namespace

bool HandControl::enabled(vox::Engine& engine) {
    return vox::progressStore(engine).readInt(kKey, 0) == 1;
}

void HandControl::setEnabled(vox::Engine& engine, bool on) {
    if (enabled(engine) == on) return;
    vox::progressStore(engine).writeInt(kKey, on ? 1 : 0);
    vox::log::info(on ? "hand control on: keys and touches steer, the voice rests"
                      : "hand control off: the voice steers");
}

void HandControl::update(vox::Engine& engine) {
    // A game controller: right on the d-pad or the stick walks, A jumps.
    const bool padWalk = vox::Input::padDirection(engine) > 0;
    const bool padJump = vox::Input::padHeld(engine, vox::PadButton::A);
    if (!enabled(engine) &&
        (anyDown(engine, kWalkKeys) || anyDown(engine, kJumpKeys) || vox::Input::padDown(engine, vox::PadButton::A) ||
         vox::Input::padDown(engine, vox::PadButton::Right) || padWalk))
        setEnabled(engine, true);

    // Fingers: each one is judged where it came down.
    const std::vector<vox::Touch>& touches = vox::Input::touches(engine);
    std::erase_if(fingers_, [&](int id) {
        return std::none_of(touches.begin(), touches.end(), [&](const vox::Touch& t) {
            return t.id == id && t.phase != vox::TouchPhase::Ended &&
                   t.phase != vox::TouchPhase::Canceled;
        });
    });
    for (const vox::Touch& t : touches)
        if (t.phase == vox::TouchPhase::Began && besideWidgets(engine, t.position) &&
            std::find(fingers_.begin(), fingers_.end(), t.id) == fingers_.end())
            fingers_.push_back(t.id);

    // The mouse stands in for one finger on a desktop; on a phone the first finger drives the
    // pointer as well, and is counted once, as a finger.
    if (!vox::Input::buttonHeld(engine, 0)) mouse_ = false;
    if (vox::Input::buttonDown(engine, 0) && besideWidgets(engine, vox::Input::pointerPosition(engine))) mouse_ = true;
    const size_t pointers = touches.empty() ? (mouse_ ? 1 : 0) : fingers_.size();

    walk_ = anyHeld(engine, kWalkKeys) || padWalk || pointers >= 1;
    jump_ = anyHeld(engine, kJumpKeys) || padJump || pointers >= 2;
}

}  // namespace game
