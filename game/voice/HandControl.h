// Playing without the voice: for a player in a quiet carriage, with a voice that will not do, or
// with no microphone at all. Held, a walk key (→ or D) or a finger on the game walks; Space (or
// ↑, W) or a second finger jumps; on a game controller, right on the d-pad or the stick walks
// and A jumps. The voice modes turn these into the very walk and jump their
// voice gives, so the character moves the same either way.
//
// The switch is stored ("handControl", 1 on), set in the settings or by the first press of a
// walk or jump key (or pad button); the voice is the default. A finger or a mouse press counts only
// when it began beside the widgets, so pressing ⏸ does not walk.
#pragma once

#include <vector>

namespace vox {
class Engine;
}

namespace game {

class HandControl {
  public:
    static constexpr const char* kKey = "handControl";

    static bool enabled(vox::Engine& engine);
    static void setEnabled(vox::Engine& engine, bool on);

    // Takes this frame's keys and touches (once a frame, before the physics steps). The first
    // press of a walk or jump key switches hand control on.
    void update(vox::Engine& engine);
    bool walk() const { return walk_; }
    bool jump() const { return jump_; }

  private:
    std::vector<int> fingers_;  // fingers down that began beside the widgets
    bool mouse_ = false;        // the mouse button is down, pressed beside the widgets
    bool walk_ = false;
    bool jump_ = false;
};

}  // namespace game
