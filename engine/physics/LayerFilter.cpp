// The layer pairs that never touch, read from the settings, and Box2D's question put to them.
#include "engine/physics/LayerFilter.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Content.h"

namespace vox {

// Every layer starts with all bits set, so it meets every layer, and each listed pair then clears
// one bit on both sides. Without the key nothing is cleared.
PhysicsModule::LayerFilter::LayerFilter(Content& content) {
    for (uint32_t& m : masks_) m = ~0u;
    const nlohmann::json& s = content.settings();
    auto it = s.find("ignoreLayerPairs");
    if (it == s.end()) return;
    bool ok = it->is_array();
    for (size_t i = 0; ok && i < it->size(); ++i) {
        const nlohmann::json& pair = (*it)[i];
        // A malformed entry ends the loop, but the pairs before it stay in force.
        ok = pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string();
        if (!ok) break;
        int a = content.layerIndex(pair[0].get<std::string>());
        int b = content.layerIndex(pair[1].get<std::string>());
        if (a < 0 || b < 0) {
            content.settingsProblem("/ignoreLayerPairs/" + std::to_string(i) +
                                    ": unknown layer (see \"layers\")");
            continue;
        }
        // Both directions are cleared because ShouldCollide looks up only the first fixture's
        // mask: layers 2 and 5 clear bit 5 in masks_[2] and bit 2 in masks_[5].
        masks_[std::min(a, 31)] &= ~LayerSet::bitOf(b);
        masks_[std::min(b, 31)] &= ~LayerSet::bitOf(a);
    }
    if (!ok)
        content.settingsProblem(
            "/ignoreLayerPairs: expected a list of [\"Layer\", \"Layer\"] pairs");
}

LayerSet PhysicsModule::LayerFilter::collidesWith(int layer) const {
    return LayerSet(layer < 0 ? 0u : masks_[std::min(layer, 31)]);
}

bool PhysicsModule::LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const Collider* ca = colliderOf(a);
    const Collider* cb = colliderOf(b);
    // Uses the layer stored on the collider, which syncBeforeStep updates before it calls
    // Refilter. A fixture without a collider is never filtered out.
    return !ca || !cb || collidesWith(ca->builtLayer_).contains(cb->builtLayer_);
}

}  // namespace vox
