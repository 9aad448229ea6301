// The ⚙ panel of the voice jump mode: how to play, and the jump threshold. GameManager's
// ShowHideDetail slides it in and out with its animator; this keeps what takes presses in step
// with what the player sees. Its card (the panel with its widgets) is switched off once it has
// slid out of sight, so a hidden panel never catches a press, let alone moves the threshold. Its
// own close button closes it, and a panel the player left open is open again, already in place,
// when the scene reloads after a fall. The back key closes it as well.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/shell/BackStep.h"

namespace game {

class DetailsPanel : public vox::Behaviour, public BackStep {
  public:
    vox::ObjectHandle card;      // what slides: the panel and everything on it
    float slideSeconds = 0.35f;  // the slide out, in real time (the panel slides while paused)

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    // The panel's own close button; nothing when it is closed already.
    void Close();
    // GameManager::ShowHideDetail says which way the panel now slides.
    void slide(bool open);
    bool isOpen() const { return open_; }

    vox::Object* backTarget() override { return open_ ? card.get() : nullptr; }
    void back() override { Close(); }

  private:
    void showCard(bool on);
    bool open_ = false;
    double closedAt_ = -1;  // real time the slide out began; below 0 when not sliding out
};

}  // namespace game
