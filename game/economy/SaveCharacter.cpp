// The stored character number.
#include "game/economy/SaveCharacter.h"

#include "engine/runtime/Engine.h"
#include "engine/store/ProgressStore.h"

namespace game {

namespace {
// Holds the number in the engine's app state, so it outlives the component that loads it; it reads
// 0 until a SaveCharacter has started.
struct CharacterState {
    int32_t CurrentCharacter = 0;
};
}  // namespace

int32_t& SaveCharacter::CurrentCharacter(vox::Engine& engine) {
    return engine.appState<CharacterState>().CurrentCharacter;
}

void SaveCharacter::onStart() {
    CurrentCharacter(engine()) = vox::progressStore(engine()).readInt("CurrentCharacter", 1);
}

}  // namespace game
