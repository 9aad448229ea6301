// Choosing the step the back key takes.
#include "game/shell/BackStep.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Widget.h"

namespace game::backkey {

bool onCanvas(const vox::Object& o) {
    // A panel has a rectangle or a widget of its own, or sits inside one that has.
    for (const vox::Object* at = &o; at; at = at->parent())
        if (at->get<vox::UiRect>() || at->get<vox::Widget>()) return true;
    return false;
}

std::vector<int> drawRank(const vox::Object& o) {
    // The path of child places from the root, then the root's place among the roots drawn in the
    // same layer, then the layer itself: read back to front it is the drawing order.
    std::vector<int> path;
    const vox::Object* at = &o;
    while (const vox::Object* p = at->parent()) {
        int i = 0;
        for (size_t k = 0; k < p->childCount(); ++k)
            if (p->child(k) == at) i = static_cast<int>(k);
        path.push_back(i);
        at = p;
    }
    int rootPlace = 0;
    const vox::World& w = at->world();
    for (vox::Object* r : w.objects()) {
        if (r == at) break;
        if (!r->parent()) ++rootPlace;
    }
    path.push_back(rootPlace);
    const auto* rect = at->get<vox::UiRect>();
    path.push_back(rect ? rect->order() : 0);
    path.push_back(onCanvas(o) ? 1 : 0);
    std::reverse(path.begin(), path.end());
    return path;
}

BackStep* topmost(const vox::World& world) {
    BackStep* best = nullptr;
    std::vector<int> bestRank;
    for (BackStep* s : world.findComponents<BackStep>()) {
        vox::Object* t = s->backTarget();
        if (!t) continue;
        std::vector<int> r = drawRank(*t);
        if (!best || bestRank < r) {
            best = s;
            bestRank = std::move(r);
        }
    }
    return best;
}

}  // namespace game::backkey
