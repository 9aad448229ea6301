// The small figures beside the level meter: the voice level in decibels and its pitch in hertz,
// from the scene's analyser. They change a few times a second, not every frame, so that a player
// can actually read them.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class LevelReadout : public vox::Behaviour {
  public:
    vox::Ref<vox::Text> dbText;     // "−42.5 дБ", "— дБ" in silence
    vox::Ref<vox::Text> pitchText;  // "440 Гц", "— Гц" when no pitch stands out
    float interval = 0.1f;          // seconds between refreshes, real time

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    // The texts for a level and a pitch, as the player sees them.
    static std::string formatDb(float db);
    static std::string formatHz(float hz);

  private:
    void refresh();
    double sinceRefresh_ = 0;
};

}  // namespace game
