// The player's controls: the on-screen buttons of every control layout and, for desktop players,
// the keys (← → or A D move, W, ↑ or Space jump, S or ↓ shoot) and a game controller (d-pad or
// stick move, A jumps, B shoots). All end in the same four
// operations of the player's footballer: Move, StopMove, Jump and Shoot.
//
// The component sits on the container of the on-screen controls, which the match shows and hides,
// so the keys work only while the buttons are offered; screens over the match (`blockers`) take
// the keys away while they are shown. While the player steers with keys or a game controller the
// on-screen buttons fade out, clear of both goal mouths; a touch or a click brings them back.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/modes/football/Character2DController.h"

namespace game {

class FootballControls : public vox::Behaviour {
  public:
    // The player's footballer.
    vox::Ref<Character2DController> target;
    // Screens that take the keys away from the match while they are shown.
    std::vector<vox::ObjectHandle> blockers;

    void visitFields(vox::FieldVisitor& v) override;
    void onFrame() override;
    void onDisable() override;

    // The buttons' operations, passed on to the footballer.
    void Move(int value);
    void StopMove();
    void Jump();
    void Shoot();

    // The direction the held keys ask for: −1 left, 1 right, 0 none (or both).
    int heldDirection() const;

    static constexpr float kFadeSeconds = 0.3f;
    // How much the on-screen buttons show: 1 in full, 0 faded out.
    float buttonsShown() const { return shown_; }

  private:
    void fade(float amount);
    struct Faded {
        vox::ObjectHandle object;
        float alpha;  // the designer's
    };
    std::vector<Faded> faded_;
    float shown_ = 1;
    float applied_ = 1;
    bool blocked() const;
    int keyDirection_ = 0;
};

}  // namespace game
