// The skin choice.
#include "game/economy/SelectSkin.h"

#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/store/ProgressStore.h"
#include "game/economy/Shown.h"

namespace game {

std::string_view SelectSkin::choiceKey(int n) {
    static const std::array<std::string, kSkins> keys = [] {
        std::array<std::string, kSkins> k;
        for (int i = 1; i <= kSkins; ++i) k[size_t(i - 1)] = "selectSkin" + std::to_string(i);
        return k;
    }();
    return keys[size_t(n - 1)];
}

void SelectSkin::visitFields(vox::FieldVisitor& v) {
    for (int n = 1; n <= kSkins; ++n) v.field("Skin" + std::to_string(n), Skin[size_t(n - 1)]);
}

void SelectSkin::onStart() {
    vox::ProgressStore& store = vox::progressStore();
    for (int n = 1; n <= kSkins; ++n) selectSkin[size_t(n - 1)] = store.readInt(choiceKey(n), 1);
}

void SelectSkin::onFrame() {
    // Exactly the chosen skin shows; a number outside 1 … 21 shows none, and should the fields
    // ever disagree the highest skin that holds its own number is the one left.
    for (int n = 1; n <= kSkins; ++n) {
        if (selectSkin[size_t(n - 1)] != n) {
            show(Skin[size_t(n - 1)], false);
            continue;
        }
        for (int other = 1; other <= kSkins; ++other) show(Skin[size_t(other - 1)], other == n);
    }
}

void SelectSkin::selectNumbered(int n) {
    // All 21 keys in one transaction: a crash never leaves them disagreeing.
    std::vector<vox::StoreEntry> keys;
    keys.reserve(kSkins);
    for (int i = 1; i <= kSkins; ++i) {
        selectSkin[size_t(i - 1)] = n;
        keys.push_back({std::string(choiceKey(i)), n});
    }
    vox::progressStore().writeAll(std::move(keys));
}

}  // namespace game
