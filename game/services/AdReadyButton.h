// A rewarded-advert button that says when its advert is not ready. The three reward buttons of the
// menu share one placement, and a show uses up the one loaded advert: after a view (or a skipped
// one, which loads nothing) the others have nothing to show. The button then looks dimmed, and a
// press shows a short line ("реклама не готова") instead of doing nothing silently; an advert
// that was there but would not play says "реклама недоступна" the same way.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "game/services/RewardedAdBase.h"

namespace game {

class AdReadyButton : public vox::Behaviour {
  public:
    vox::Ref<RewardedAdBase> ad;     // the wrapper whose advert this button shows
    vox::ObjectHandle notReadyLine;  // shown for a moment when pressed while not ready
    float lineSeconds = 2;
    vox::Color dimmed{0.62f, 0.62f, 0.62f, 1};

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    // For the button's click, before its ShowAd: shows the line when there is nothing to show.
    void SayIfNotReady();

    bool ready() const;

  private:
    vox::Ref<vox::Image> image_;
    vox::Color normal_ = vox::Color::white();
    double lineUntil_ = 0;
    int failuresSeen_ = 0;
    bool failLine_ = false;  // the line says the advert would not play
    std::string notReadyText_;
    void sayLine(bool failed);
};

}  // namespace game
