// A rewarded advert that pays gems on every n-th view watched to the end. Its progress towards
// the next reward is kept under its own store key, so it carries over to the next launch, and
// shows as "k/n" on the designer's text. The two gem placements are its two rules.
#pragma once

#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/services/RewardedAdBase.h"

namespace game {

class GemsEveryFewViews : public RewardedAdBase {
  public:
    struct Rule {
        int every;               // pays on this view, then counts from 0 again
        int32_t gems;            // what it pays
        const char* key;         // where the progress is kept
        const char* viewsField;  // the designer's names of the progress and of its text
        const char* textField;
    };

    GemsEveryFewViews(vox::Engine& engine, const Rule& rule)
        : RewardedAdBase(engine), rule_(rule) {}

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onFrame() override;

    // Pays for one watched view.
    void payForView();

    int viewsToReward() const override { return rule_.every - views_; }

  protected:
    void reward() override { payForView(); }

    // Views counted towards the next reward, 0 to every - 1.
    int views_ = 0;
    // Shows the progress ("1/3").
    vox::Ref<vox::Text> progressText_;

  private:
    Rule rule_;
};

}  // namespace game
