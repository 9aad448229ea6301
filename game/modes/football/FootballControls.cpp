// The player's buttons and keys.
#include "game/modes/football/FootballControls.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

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

int FootballControls::heldDirection() const {
    int dir = 0;
    if (Input::keyHeld(engine(), Key::Left) || Input::keyHeld(engine(), Key::A)) dir -= 1;
    if (Input::keyHeld(engine(), Key::Right) || Input::keyHeld(engine(), Key::D)) dir += 1;
    if (dir == 0) dir = Input::padDirection(engine());  // a game controller's d-pad or stick
    return dir;
}

bool FootballControls::blocked() const {
    for (const vox::ObjectHandle& h : blockers)
        if (vox::Object* o = h.get(); o && o->activeInHierarchy()) return true;
    return false;
}

void FootballControls::fade(float amount) {
    if (faded_.empty()) {
        // Every picture and label under the controls, with the alpha the scene gave it.
        std::vector<vox::Object*> todo{&object()};
        while (!todo.empty()) {
            vox::Object* o = todo.back();
            todo.pop_back();
            if (auto* img = o->get<vox::Image>())
                faded_.push_back({o->handle(), img->color().a});
            else if (auto* txt = o->get<vox::Text>())
                faded_.push_back({o->handle(), txt->color().a});
            for (size_t i = 0; i < o->childCount(); ++i)
                if (vox::Object* c = o->child(i)) todo.push_back(c);
        }
    }
    for (const Faded& f : faded_) {
        vox::Object* o = f.object.get();
        if (!o) continue;
        if (auto* img = o->get<vox::Image>()) {
            vox::Color c = img->color();
            c.a = f.alpha * amount;
            img->setColor(c);
        } else if (auto* txt = o->get<vox::Text>()) {
            vox::Color c = txt->color();
            c.a = f.alpha * amount;
            txt->setColor(c);
        }
    }
    applied_ = amount;
}

void FootballControls::onFrame() {
    // Keys or a pad in use: the buttons make way; a touch or a click brings them back.
    const vox::InputDevice device = Input::lastDevice(engine());
    const float want =
        device == vox::InputDevice::Keys || device == vox::InputDevice::Pad ? 0.0f : 1.0f;
    const float step = float(object().world().time().unscaledDelta) / kFadeSeconds;
    shown_ = want > shown_ ? std::min(want, shown_ + step) : std::max(want, shown_ - step);
    if (shown_ != applied_) fade(shown_);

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
    if (Input::keyDown(engine(), Key::W) || Input::keyDown(engine(), Key::Up) || Input::keyDown(engine(), Key::Space) ||
        Input::padDown(engine(), vox::PadButton::A))
        Jump();
    if (Input::keyDown(engine(), Key::S) || Input::keyDown(engine(), Key::Down) || Input::padDown(engine(), vox::PadButton::B))
        Shoot();
}

void FootballControls::onDisable() {
    if (keyDirection_ != 0) StopMove();
    keyDirection_ = 0;
}

}  // namespace game
