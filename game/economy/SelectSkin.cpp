// The skin choice.
#include "game/economy/SelectSkin.h"

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/store/ProgressStore.h"
#include "game/economy/Catalogue.h"
#include "game/economy/Shown.h"

namespace game {

std::string_view SelectSkin::choiceKey(int n) {
    // Made as far as they are asked for and kept where they are: a deque grows without moving
    // them, so every key handed out stays valid.
    static std::deque<std::string> keys;
    while (keys.size() < size_t(n)) keys.push_back("selectSkin" + std::to_string(keys.size() + 1));
    return keys[size_t(n - 1)];
}

SelectSkin::SelectSkin(vox::Engine& engine)
    : Skin(size_t(Catalogue::current(engine).skinCount())), selectSkin(Skin.size(), 0) {}

void SelectSkin::visitFields(vox::FieldVisitor& v) {
    for (size_t n = 1; n <= Skin.size(); ++n) v.field("Skin" + std::to_string(n), Skin[n - 1]);
}

void SelectSkin::onStart() {
    vox::ProgressStore& store = vox::progressStore(engine());
    for (int n = 1; n <= skins(); ++n) selectSkin[size_t(n - 1)] = store.readInt(choiceKey(n), 1);
}

void SelectSkin::onFrame() {
    // Exactly the chosen skin shows; a number outside 1 … N shows none, and should the fields
    // ever disagree the highest skin that holds its own number is the one left.
    for (int n = 1; n <= skins(); ++n) {
        if (selectSkin[size_t(n - 1)] != n) {
            show(Skin[size_t(n - 1)], false);
            continue;
        }
        for (int other = 1; other <= skins(); ++other) show(Skin[size_t(other - 1)], other == n);
    }
}

void SelectSkin::selectNumbered(int n) {
    // All the keys in one transaction: a crash never leaves them disagreeing.
    std::vector<vox::StoreEntry> keys;
    keys.reserve(skins());
    for (int i = 1; i <= skins(); ++i) {
        selectSkin[size_t(i - 1)] = n;
        keys.push_back({std::string(choiceKey(i)), n});
    }
    vox::progressStore(engine()).writeAll(std::move(keys));
}

}  // namespace game
