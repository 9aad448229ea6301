// The draw of a box.
#include "game/economy/RewardDraw.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace game {

// Draws a random reward among the hidden ones and shows it. The objects' own active flags are the
// only record of what was drawn, so hiding a reward puts it back into the draw.
void RewardDraw::visitFields(vox::FieldVisitor& v) {
    v.field("RandomDrop", RandomDrop);
}

void RewardDraw::ActivateRandomObject() {
    draw();
}

vox::Object* RewardDraw::draw() {
    struct Candidate {
        vox::Object* object;
        float key;
    };
    std::vector<Candidate> left;
    for (const vox::ObjectHandle& h : RandomDrop)
        if (vox::Object* o = h.get(); o && !o->activeSelf()) left.push_back({o, 0});
    for (Candidate& c : left) c.key = vox::random().value();
    std::stable_sort(left.begin(), left.end(),
                     [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
    if (left.empty()) return nullptr;
    // Activating the object is also what makes a DropReward on it pay.
    left.front().object->setActive(true);
    return left.front().object;
}

}  // namespace game
