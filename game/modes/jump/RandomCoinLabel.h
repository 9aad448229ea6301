// A coin reward label: draws a random amount from its range, pays it into the wallet and shows
// it as "x" and the amount. A UI or animation event calls GeneretMonets(). The small and the big
// reward are its two ranges.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class RandomCoinLabel : public vox::Behaviour {
  public:
    // Amounts from `lowest` up to (not including) `aboveHighest`.
    RandomCoinLabel(int lowest, int aboveHighest) : lowest_(lowest), aboveHighest_(aboveHighest) {}

    vox::Ref<vox::Text> RandomMonets;

    void visitFields(vox::FieldVisitor& v) override;

    void GeneretMonets();
    // A fresh random amount from the range.
    int GetRandomReward() const;

  private:
    int lowest_;
    int aboveHighest_;
};

}  // namespace game
