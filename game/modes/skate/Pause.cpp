// The pause sprite button.
#include "game/modes/skate/Pause.h"

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

void Pause::visitFields(vox::FieldVisitor& v) {
    v.field("pause", pause);
    v.field("play", play);
}

void Pause::onCreate() {
    sp = object().get<vox::SpriteRenderer>();
    if (sp) sp->setSprite(pause);
}

void Pause::onPressBegin() {
    object().setLocalScale({0.9f, 0.9f, 1});
}

void Pause::onPressEnd() {
    object().setLocalScale({1, 1, 1});
    toggle();
}

void Pause::toggle() {
    vox::Time& t = object().world().time();
    // Any scale above 0 counts as running: at 1.2 a press gives 0, and the next press gives 1.
    bool running = t.timeScale > 0;
    t.timeScale = running ? 0 : 1;
    // `running` still holds the state from before the flip, so true picks the `play` sprite for a
    // game just stopped.
    if (sp) sp->setSprite(running ? play : pause);
}

}  // namespace game
