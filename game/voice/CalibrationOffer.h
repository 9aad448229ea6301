// The first time a voice mode starts without a calibration, a small card offers one ("Настроим
// голос?"): accept opens the calibration screen, which comes back to the mode; "Не сейчас" puts
// the card away. It is offered once ("calOffered" in the progress store); the menu and the pause
// panels open the screen at any time. The card does not stop the game: a player who just wants
// to play can, and after `showSeconds` it goes away by itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class CalibrationOffer : public vox::Behaviour {
  public:
    static constexpr const char* kOfferedKey = "calOffered";

    vox::ObjectHandle card;
    float showSeconds = 15;  // real time

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onLateFrame() override;

    void AcceptOffer();
    void DeclineOffer();

    // Whether a mode starting now would offer the calibration.
    static bool due();

  private:
    void show(bool on);
    double shownFor_ = 0;
};

}  // namespace game
