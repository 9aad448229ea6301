// A big coin reward label: draws a random amount (35 to 99), pays it into the wallet and
// shows it as "x" and the amount. A UI or animation event calls GeneretMonets().
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class RandomMonetsBig : public vox::Behaviour {
  public:
    static constexpr int kLowest = 35;
    static constexpr int kAboveHighest = 100;

    vox::Ref<vox::Text> RandomMonets;

    void visitFields(vox::FieldVisitor& v) override;

    void GeneretMonets();
    // A fresh random amount, from kLowest up to (not including) kAboveHighest.
    int GetRandomReward() const;
};

}  // namespace game
