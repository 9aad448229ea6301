// The catalogue (content/catalogue.json): what the skins are and where each comes from, and what
// the shop's goods and the pass track's steps cost and give. The skin screen, the modes' skin
// lists and the boxes' rewards are placed from it by the scene files; the code that charges and
// pays reads it here. Nothing else says how many skins there are or what anything costs.
//
//   "skins":    [{"name": "Оранжик", "look": "skin_1", "from": "free"}, …]   skin N is entry N;
//               "from" is "free", "gems" (with a "price"), "box", "bigBox" or "pass"
//   "boxes":    [{"op": "BuyBox1", "price": 25, "passPoints": 5, "skins": "box",
//                 "rewards": [{"pays": "coins", "amount": 60}, …]}, …]   the box's rewards
//               are placed by the shop screen from "rewards" and from the skins of its kind
//   "gemPacks": [{"op": "Buy30Gems", "price": 200, "gems": 30}, …]
//   "pass":     ten steps, [{"op": "coin1", "pays": "coins", "amount": 100}, …,
//                            {"op": "SkinPass", "pays": "skin", "skin": 20}]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/LoadError.h"

namespace vox {
class Engine;
}

namespace game {

struct SkinEntry {
    std::string name;
    std::string look;  // the sprite; "_back" and "_side" give its other views
    std::string from;  // free, gems, box, bigBox or pass
    int32_t price = 0;  // gems, when it is sold
};

struct BoxEntry {
    std::string op;
    int32_t price = 0;  // gems
    int32_t passPoints = 0;
    std::string skins;  // the "from" of the skins it holds
};

struct GemPackEntry {
    std::string op;
    int32_t price = 0;  // coins
    int32_t gems = 0;
};

struct PassStepEntry {
    int32_t coins = 0;
    int32_t gems = 0;
    int skin = 0;
};

class Catalogue {
  public:
    static constexpr int kPassSteps = 10;

    // The catalogue of the engine's content, read once per engine (empty when it has none or it
    // is faulty; the fault is logged once and stops every scene that places anything from it).
    static const Catalogue& current(vox::Engine& engine);
    // Reads and checks a catalogue document; `file` is how messages name it.
    static vox::Status read(const nlohmann::json& doc, const std::string& file, Catalogue* out);

    int skinCount() const { return int(skins_.size()); }
    // Skin n (1 … skinCount()), or null.
    const SkinEntry* skin(int n) const;
    // The first skin sold for gems (0 when none is).
    int boughtSkin() const;
    const BoxEntry* box(std::string_view op) const;
    const GemPackEntry* gemPack(std::string_view op) const;
    // Step 1 … kPassSteps of the pass track, or null.
    const PassStepEntry* passStep(int step) const;

  private:
    std::vector<SkinEntry> skins_;
    std::vector<BoxEntry> boxes_;
    std::vector<GemPackEntry> gemPacks_;
    std::vector<PassStepEntry> pass_;
};

// Registers the catalogue's check with the content reader.
void checkCatalogueOnRead();

}  // namespace game
