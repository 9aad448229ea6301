// The ⚙ panel's open state, its card and its close button.
#include "game/modes/jump/DetailsPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "game/modes/jump/GameManager.h"

namespace game {

namespace {
// Whether the player left the panel open, for the whole run of the app: the scene reloads
// after every fall, and the panel should not shut behind the player's back.
struct DetailsPanelState {
    bool open = false;
};

DetailsPanelState& remembered(vox::Engine& engine) {
    return engine.appState<DetailsPanelState>();
}

double realTime(const vox::Object& o) {
    return o.world().time().unscaledTime;
}
}  // namespace

void DetailsPanel::visitFields(vox::FieldVisitor& v) {
    v.field("card", card);
    v.field("slideSeconds", slideSeconds, vox::FieldRange{0, 10});
}

void DetailsPanel::onStart() {
    showCard(false);
    GameManager* run = GameManager::_instance.get();
    if (!remembered(engine()).open || !run || !run->show) return;
    run->ShowHideDetail();
    if (vox::Animator* anim = object().get<vox::Animator>()) anim->settle();
}

void DetailsPanel::slide(bool open) {
    open_ = open;
    remembered(engine()).open = open;
    if (open) {
        closedAt_ = -1;
        showCard(true);
    } else {
        closedAt_ = realTime(object());
    }
}

void DetailsPanel::onFrame() {
    if (open_ || closedAt_ < 0) return;
    if (realTime(object()) - closedAt_ + 1e-9 < slideSeconds) return;
    closedAt_ = -1;
    showCard(false);
}

void DetailsPanel::Close() {
    if (!open_) return;
    if (GameManager* run = GameManager::_instance.get()) run->ShowHideDetail();
}

void DetailsPanel::showCard(bool on) {
    if (vox::Object* c = card.get(); c && c->activeSelf() != on) c->setActive(on);
}

}  // namespace game
