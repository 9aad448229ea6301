// A bought box waiting on the screen: a tap shakes it, and after `openSeconds` it bursts open —
// its onOpened event runs (the box's draw shows a reward) and the take button appears. Taking
// the reward puts the rewards away and then the box, or readies the next box when another one of
// its kind is still waiting to be opened. The back key takes an open box's reward and puts an
// untouched box aside (it waits in the shop); a box that is bursting open finishes first.
#pragma once

#include <string>

#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/shell/BackStep.h"

namespace game {

class BoxOpening : public vox::Behaviour, public BackStep {
  public:
    vox::ObjectHandle chest;       // the closed box the player taps
    vox::ObjectHandle takeButton;  // shown once the box is open
    vox::Ref<vox::SoundSource> myFx;
    std::string shakeFx;  // sounds of content/sounds.json
    std::string openFx;
    float openSeconds = 0.9f;
    std::string order;  // the key of the boxes of this kind waiting to be opened
    vox::EventBindings onOpened;

    void visitFields(vox::FieldVisitor& v) override;
    void onEnable() override;

    void Open();    // the tap
    void Reveal();  // the box bursts open
    void Take();    // the reward is taken

    bool opening() const { return opening_; }

    vox::Object* backTarget() override { return &object(); }
    void back() override;

  private:
    void ready();
    void play(const std::string& clip);
    bool opening_ = false;
};

}  // namespace game
