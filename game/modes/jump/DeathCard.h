// The small card the voice jump shows when a run ends, in the second or two before the scene
// reloads: how the run ended, its score, the best score, the coins picked up in it, and
// "Новый рекорд!" when the top score rose. The character fills it at the moment it dies; the
// in-run score is hidden meanwhile, as the new play-through has already set it back to 0.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace vox {
class Engine;
}

namespace game {

class DeathCard : public vox::Behaviour {
  public:
    enum class Cause { Enemy, Water };

    // What the card tells about one ended run.
    struct Summary {
        Cause cause = Cause::Enemy;
        int score = 0;
        int best = 0;
        int coins = 0;
        bool newRecord = false;
    };

    inline static vox::Ref<DeathCard> _instance;

    vox::ObjectHandle card;  // shown with the summary, hidden until then
    vox::Ref<vox::Text> causeText;
    vox::Ref<vox::Text> scoreText;
    vox::Ref<vox::Text> bestText;
    vox::Ref<vox::Text> coinsText;
    vox::ObjectHandle newRecord;                    // the "Новый рекорд!" banner
    std::vector<vox::ObjectHandle> hideWhileShown;  // the in-run score

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;

    // The run that is ending now, told by the character before the top score is stored: with a
    // fall into water the top score takes the run's score; an enemy leaves it as it was.
    static Summary summarise(vox::Engine& engine, Cause cause);
    void Show(const Summary& s);
    bool shown() const { return shown_; }
    const Summary& summary() const { return summary_; }

    static std::string causeLine(Cause cause);

  private:
    bool shown_ = false;
    Summary summary_;
};

}  // namespace game
