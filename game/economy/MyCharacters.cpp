// The two-character chooser.
#include "game/economy/MyCharacters.h"

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/store/ProgressStore.h"
#include "game/economy/Shown.h"

namespace game {

void MyCharacters::visitFields(vox::FieldVisitor& v) {
    v.field("char1", char1);
    v.field("char2", char2);
}

void MyCharacters::onStart() {
    Character = vox::progressStore(engine()).readInt(SelectedCharacter, 0);
    vox::Object& self = object();
    vox::World& world = self.world();
    // Survival belongs to a root: the chooser leaves the screen it sits in, which must not
    // survive with it.
    self.setParent(nullptr, true);
    world.markSurvivor(&self);
    // A chooser from an earlier visit of the menu has done its work; one is enough, or every
    // visit would leave one more behind.
    for (vox::Object* o : world.objects()) {
        if (o == &self || o->destroying()) continue;
        if (o->get<MyCharacters>() && o->survivesSceneLoad()) world.destroy(o);
    }
}

void MyCharacters::onFrame() {
    if (Character == 1) {
        show(char1, true);
        show(char2, false);
    } else if (Character == 2) {
        show(char1, false);
        show(char2, true);
    }
}

void MyCharacters::Character1() {
    choose(1);
}

void MyCharacters::Character2() {
    choose(2);
}

void MyCharacters::choose(int32_t n) {
    Character = n;
    show(char1, n == 1);
    show(char2, n == 2);
    vox::ProgressStore& store = vox::progressStore(engine());
    store.writeInt(SelectedCharacter, n);
    store.saveNow();
}

}  // namespace game
