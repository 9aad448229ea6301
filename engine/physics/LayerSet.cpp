// Layer sets to and from the layer names of the content folder.
#include "engine/physics/LayerSet.h"

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/scene/Content.h"

namespace vox {

namespace {
int layerByName(const Content* content, std::string_view name) {
    return content ? content->layerIndex(std::string(name)) : -1;
}
}  // namespace

// A negative layer gives no bit, so contains() is false for it and add() changes nothing. The cap
// keeps the shift below 32, past which it is undefined: layers 31 and 40 both give bit 31.
uint32_t LayerSet::bitOf(int layer) {
    if (layer < 0) return 0;
    return 1u << (layer < 31 ? layer : 31);
}

LayerSet LayerSet::ofLayer(int layer) {
    return LayerSet(bitOf(layer));
}

LayerSet LayerSet::of(const Content& content, std::initializer_list<std::string_view> names) {
    LayerSet s;
    for (std::string_view n : names) {
        int l = layerByName(&content, n);
        if (l < 0)
            log::error("unknown layer '" + std::string(n) + "' (see content/settings.json)");
        else
            s.add(l);
    }
    return s;
}

void LayerSet::visit(FieldVisitor& v, std::string_view fieldName) {
    // Written out as names, so dumps read like the scene files they came from.
    std::vector<std::string> names;
    const Content* content = v.engine() ? &v.engine()->content() : nullptr;
    if (content) {
        const auto& all = content->layerNames();
        for (size_t i = 0; i < all.size(); ++i)
            if (contains(int(i))) names.push_back(all[i]);
    }
    // The visitor may replace the list, so a copy tells whether it did.
    std::vector<std::string> before = names;
    v.field(fieldName, names);
    // An untouched list must not be converted back: bits that have no layer name, as all() can
    // hold, would be lost.
    if (names == before) return;
    // The new list replaces the old set instead of adding to it. If a name is unknown, the set
    // keeps only the layers listed before it.
    bits_ = 0;
    for (const std::string& n : names) {
        int l = layerByName(content, n);
        if (l < 0) {
            v.invalid(fieldName, "unknown layer '" + n + "' (see content/settings.json)");
            return;
        }
        add(l);
    }
}

}  // namespace vox
