// A short line that says an achievement was just reached ("Достижение!" and its title, as the
// achievements view lists it), for a couple of seconds, beside the record sound. It says so
// whether or not the social service took the report: the player reached it either way.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class AchievementToast : public vox::Behaviour {
  public:
    inline static vox::Ref<AchievementToast> _instance;

    vox::ObjectHandle toast;        // shown while it speaks, hidden otherwise
    vox::Ref<vox::Text> titleText;  // the achievement's title
    float seconds = 2.5f;           // how long it stays, in real time

    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // Shows the achievement the settings know by this id (the id itself if they have no title).
    void Show(const std::string& achievementId);
    bool showing() const { return until_ > 0; }

    // The title the player reads for an achievement id.
    std::string titleOf(const std::string& achievementId) const;

  private:
    double until_ = 0;
};

}  // namespace game
