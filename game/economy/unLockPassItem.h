// The pass track: ten rewards in a row, opened by pass points (10 a reward; the shop's boxes give
// 5 each) and claimed strictly in order — what each step pays is the catalogue's ("pass": five
// times 100 coins and four times 30 gems in turn, and last skin 20). It shows the points on a bar, a locker over each reward not reached yet and a
// tick on each one claimed, and it pays the claims. The step ("PassItem1") and the points
// ("ScorePass1") are read back every frame, so a change made anywhere shows in the next frame.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/economy/unLockCharacter.h"

namespace vox {
class Engine;
}

namespace game {

class unLockPassItem : public vox::Behaviour {
  public:
    static constexpr int kSteps = 10;
    static constexpr int32_t kPointsPerStep = 10;

    // The pass points, kept for the whole run of the app. The shop adds to them.
    static int32_t& ScorePass(vox::Engine& engine);

    vox::Ref<unLockCharacter> unLock;  // grants the last reward's skin
    // Locker1 … Locker10: over reward N while the points are below 10 × N.
    std::array<vox::ObjectHandle, kSteps> Locker;
    // Galka1 … Galka10: the tick of reward N, once it has been claimed.
    std::array<vox::ObjectHandle, kSteps> Galka;
    vox::Ref<vox::Slider> PassBar;
    vox::Ref<vox::Text> scoreLabel;  // the points in figures, when the layout has a label

    void visitFields(vox::FieldVisitor& v) override;
    void onFrame() override;

    // coin1 … coin5: steps 1, 3, 5, 7, 9; gems1 … gems4: steps 2, 4, 6, 8; SkinPass: step 10.
    void coin(int n) { claim(2 * n - 1); }
    void gems(int n) { claim(2 * n); }
    void SkinPass() { claim(kSteps); }

    // Claims `step` when it is the next one; anything else is ignored.
    void claim(int step);

    int32_t passItem() const { return PassItem; }

  private:
    int32_t PassItem = 1;  // the next step to claim, 11 once all are
};

}  // namespace game
