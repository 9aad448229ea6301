// The first time a voice mode starts without a calibration, a small card offers one ("Настроим
// голос?"): accept opens the calibration screen, which comes back to the mode; "Не сейчас" puts
// the card away. It is offered once ("calOffered" in the progress store); the menu and the pause
// panels open the screen at any time. The card does not stop the game: a player who just wants
// to play can, and after `showSeconds` it goes away by itself. While the no-signal notice is up
// the card steps aside.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/voice/NoSignalNotice.h"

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
    bool noSignalShown();

    bool offering_ = false;
    double shownFor_ = 0;
    vox::Ref<NoSignalNotice> notice_;
    bool searched_ = false;
};

}  // namespace game
