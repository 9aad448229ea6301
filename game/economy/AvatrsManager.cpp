// The avatar choice.
#include "game/economy/AvatrsManager.h"

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/store/ProgressStore.h"
#include "game/economy/Shown.h"

namespace game {

// Keeps the chosen avatar number in twelve stored slots and shows the picture that matches it.
// selectNumbered sets every slot and stores them in one write; onStart and onFrame load the slots
// back, and onFrame then switches the pictures. A slot with nothing stored reads as 1, so avatar 1
// is the default. The keys are built once into a static array, which keeps the returned views
// valid; n must be 1 to 12.
std::string_view AvatrsManager::choiceKey(int n) {
    static const std::array<std::string, kAvatars> keys = [] {
        std::array<std::string, kAvatars> k;
        for (int i = 1; i <= kAvatars; ++i) k[size_t(i - 1)] = "selectAvatar" + std::to_string(i);
        return k;
    }();
    return keys[size_t(n - 1)];
}

void AvatrsManager::visitFields(vox::FieldVisitor& v) {
    for (int n = 1; n <= kAvatars; ++n)
        v.field("Avatar" + std::to_string(n), Avatar[size_t(n - 1)]);
}

void AvatrsManager::read() {
    vox::ProgressStore& store = vox::progressStore(engine());
    for (int n = 1; n <= kAvatars; ++n)
        selectAvatar[size_t(n - 1)] = store.readInt(choiceKey(n), 1);
}

void AvatrsManager::onStart() {
    read();
}

void AvatrsManager::onFrame() {
    read();
    for (int n = 1; n <= kAvatars; ++n) {
        // With choice 3, only slot 3 equals its own number: it shows picture 3 and hides the
        // others, while the remaining slots hide just their own.
        if (selectAvatar[size_t(n - 1)] != n) {
            show(Avatar[size_t(n - 1)], false);
            continue;
        }
        for (int other = 1; other <= kAvatars; ++other) show(Avatar[size_t(other - 1)], other == n);
    }
}

void AvatrsManager::selectNumbered(int n) {
    std::vector<vox::StoreEntry> keys;
    keys.reserve(kAvatars);
    for (int i = 1; i <= kAvatars; ++i) {
        selectAvatar[size_t(i - 1)] = n;
        keys.push_back({std::string(choiceKey(i)), n});
    }
    vox::progressStore(engine()).writeAll(std::move(keys));
}

}  // namespace game
