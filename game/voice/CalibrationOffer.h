// The first time a voice mode starts without a calibration, a small card offers one ("Настроим
// голос?"): accept opens the calibration screen, which comes back to the mode; "Не сейчас" puts
// the card away. It is offered once ("calOffered" in the progress store); the menu and the pause
// panels open the screen at any time. While the offer stands the mode holds still (time scale 0,
// a shade over the play area catches presses, so the voice moves nothing): the run starts when
// the card has gone. After `showSeconds` it goes away by itself; the back key and a key press
// (hand control) put it away too. While the no-signal notice is up the card steps aside.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/shell/BackStep.h"
#include "game/voice/NoSignalNotice.h"

namespace game {

class CalibrationOffer : public vox::Behaviour, public BackStep {
  public:
    static constexpr const char* kOfferedKey = "calOffered";

    vox::ObjectHandle card;
    vox::ObjectHandle shade;  // over the play area while the offer stands
    float showSeconds = 15;   // real time

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onLateFrame() override;

    void AcceptOffer();
    void DeclineOffer();

    // Whether the offer holds the mode still now.
    bool offering() const { return offering_; }

    vox::Object* backTarget() override { return offering_ ? card.get() : nullptr; }
    void back() override { DeclineOffer(); }

    // Whether a mode starting now would offer the calibration.
    bool due();

  private:
    void show(bool on);
    // Holds the mode still while the offer stands, and lets it go once.
    void hold(bool on);
    bool holding_ = false;
    bool noSignalShown();

    bool offering_ = false;
    double shownFor_ = 0;
    vox::Ref<NoSignalNotice> notice_;
    bool searched_ = false;
};

}  // namespace game
