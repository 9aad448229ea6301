// A set of object layers, for overlap queries and the collision filter. Designers write it as a
// list of layer names from content/settings.json ("ground_layers": ["Ground"]).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace vox {

class Content;
class FieldVisitor;

class LayerSet {
  public:
    constexpr LayerSet() = default;
    constexpr explicit LayerSet(uint32_t bits) : bits_(bits) {}

    static constexpr LayerSet all() { return LayerSet(~0u); }
    static constexpr LayerSet none() { return LayerSet(0u); }
    static LayerSet ofLayer(int layer);
    // Layers by name in a game's content; unknown names are left out, with an error line.
    static LayerSet of(const Content& content, std::initializer_list<std::string_view> names);

    constexpr uint32_t bits() const { return bits_; }
    bool contains(int layer) const { return (bits_ & bitOf(layer)) != 0; }
    constexpr bool empty() const { return bits_ == 0; }
    LayerSet& add(int layer) { return bits_ |= bitOf(layer), *this; }
    constexpr bool operator==(const LayerSet&) const = default;

    // The designer field: a list of layer names, those of the visitor's engine (a visitor without
    // one reads and writes no names). An unknown name is a load error.
    void visit(FieldVisitor& v, std::string_view fieldName);

    // The filter bit of a layer. There are 32 bits; layers past the last one share it.
    static uint32_t bitOf(int layer);

  private:
    uint32_t bits_ = 0;
};

}  // namespace vox
