// Keys and touches in place of the voice.
#include "game/voice/HandControl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UiModule.h"

namespace game {

namespace {

constexpr vox::Key kWalkKeys[] = {vox::Key::Right, vox::Key::D};
constexpr vox::Key kJumpKeys[] = {vox::Key::Space, vox::Key::Up, vox::Key::W};

template <size_t N>
bool anyHeld(const vox::Key (&keys)[N]) {
    return std::any_of(std::begin(keys), std::end(keys),
                       [](vox::Key k) { return vox::Input::keyHeld(k) || vox::Input::keyDown(k); });
}

template <size_t N>
bool anyDown(const vox::Key (&keys)[N]) {
    return std::any_of(std::begin(keys), std::end(keys),
                       [](vox::Key k) { return vox::Input::keyDown(k); });
}

// A press at `p` that no widget takes: it lands on the game itself.
bool besideWidgets(vox::Vec2 p) {
    vox::UiModule* ui = vox::activeUi();
    return !ui || ui->widgetAt(p) == nullptr;
}

}  // namespace

bool HandControl::enabled() {
    return vox::progressStore().readInt(kKey, 0) == 1;
}

void HandControl::setEnabled(bool on) {
    if (enabled() == on) return;
    vox::progressStore().writeInt(kKey, on ? 1 : 0);
    vox::log::info(on ? "hand control on: keys and touches steer, the voice rests"
                      : "hand control off: the voice steers");
}

void HandControl::update() {
    // A game controller: right on the d-pad or the stick walks, A jumps.
    const bool padWalk = vox::Input::padDirection() > 0;
    const bool padJump = vox::Input::padHeld(vox::PadButton::A);
    if (!enabled() &&
        (anyDown(kWalkKeys) || anyDown(kJumpKeys) || vox::Input::padDown(vox::PadButton::A) ||
         vox::Input::padDown(vox::PadButton::Right) || padWalk))
        setEnabled(true);

    // Fingers: each one is judged where it came down.
    const std::vector<vox::Touch>& touches = vox::Input::touches();
    std::erase_if(fingers_, [&](int id) {
        return std::none_of(touches.begin(), touches.end(), [&](const vox::Touch& t) {
            return t.id == id && t.phase != vox::TouchPhase::Ended &&
                   t.phase != vox::TouchPhase::Canceled;
        });
    });
    for (const vox::Touch& t : touches)
        if (t.phase == vox::TouchPhase::Began && besideWidgets(t.position) &&
            std::find(fingers_.begin(), fingers_.end(), t.id) == fingers_.end())
            fingers_.push_back(t.id);

    // The mouse stands in for one finger on a desktop; on a phone the first finger drives the
    // pointer as well, and is counted once, as a finger.
    if (!vox::Input::buttonHeld(0)) mouse_ = false;
    if (vox::Input::buttonDown(0) && besideWidgets(vox::Input::pointerPosition())) mouse_ = true;
    const size_t pointers = touches.empty() ? (mouse_ ? 1 : 0) : fingers_.size();

    walk_ = anyHeld(kWalkKeys) || padWalk || pointers >= 1;
    jump_ = anyHeld(kJumpKeys) || padJump || pointers >= 2;
}

}  // namespace game
