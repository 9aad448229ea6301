// The opponent's random look.
#include "game/modes/football/SpawnrandomSkinFootball.h"

#include <algorithm>
#include <utility>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace game {

// Picks one of the listed objects that are switched off and switches it on, once at scene start
// and again on each call of the op. Nothing is switched off, so repeated calls add further
// variants.
void SpawnrandomSkinFootball::visitFields(vox::FieldVisitor& v) {
    v.field("SkinsEnemyToSpawn", SkinsEnemyToSpawn);
}

void SpawnrandomSkinFootball::onStart() {
    ActivateRandomObject();
}

void SpawnrandomSkinFootball::ActivateRandomObject() {
    // A variant hidden only through a hidden parent still counts as shown.
    std::vector<std::pair<float, vox::Object*>> hidden;
    for (const vox::ObjectHandle& h : SkinsEnemyToSpawn)
        if (vox::Object* o = h.get(); o && !o->activeSelf())
            hidden.push_back({vox::random().value(), o});
    // Each candidate drew a random key and the smallest wins, which gives them equal chances.
    std::stable_sort(hidden.begin(), hidden.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!hidden.empty()) hidden.front().second->setActive(true);
}

}  // namespace game
