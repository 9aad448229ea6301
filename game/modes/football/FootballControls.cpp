// The player's buttons and keys.
#include "game/modes/football/FootballControls.h"

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

namespace game {

using vox::Input;
using vox::Key;

void FootballControls::visitFields(vox::FieldVisitor& v) {
    v.field("target", target);
    v.field("blockers", blockers);
}

void FootballControls::Move(int value) {
    if (Character2DController* c = target.get()) c->Move(value);
}
void FootballControls::StopMove() {
    if (Character2DController* c = target.get()) c->StopMove();
}
void FootballControls::Jump() {
    if (Character2DController* c = target.get()) c->Jump();
}
void FootballControls::Shoot() {
    if (Character2DController* c = target.get()) c->Shoot();
}

int FootballControls::heldDirection() {
    int dir = 0;
    if (Input::keyHeld(Key::Left) || Input::keyHeld(Key::A)) dir -= 1;
    if (Input::keyHeld(Key::Right) || Input::keyHeld(Key::D)) dir += 1;
    if (dir == 0) dir = Input::padDirection();  // a game controller's d-pad or stick
    return dir;
}

bool FootballControls::blocked() const {
    for (const vox::ObjectHandle& h : blockers)
        if (vox::Object* o = h.get(); o && o->activeInHierarchy()) return true;
    return false;
}

void FootballControls::onFrame() {
    bool off = blocked();
    int dir = off ? 0 : heldDirection();
    // Asked again every frame while held, so a move refused during a goal pause starts again
    // with the kick-off; let go, it stops once (a held on-screen button is left alone).
    if (dir != 0)
        Move(dir);
    else if (keyDirection_ != 0)
        StopMove();
    keyDirection_ = dir;
    if (off) return;
    if (Input::keyDown(Key::W) || Input::keyDown(Key::Up) || Input::keyDown(Key::Space) ||
        Input::padDown(vox::PadButton::A))
        Jump();
    if (Input::keyDown(Key::S) || Input::keyDown(Key::Down) || Input::padDown(vox::PadButton::B))
        Shoot();
}

void FootballControls::onDisable() {
    if (keyDirection_ != 0) StopMove();
    keyDirection_ = 0;
}

}  // namespace game
