// Opening a bought box.
#include "game/economy/BoxOpening.h"

#include "engine/anim/Animator.h"
#include "engine/store/ProgressStore.h"
#include "game/economy/BoxOrder.h"
#include "game/economy/RewardDraw.h"
#include "game/economy/Shown.h"

namespace game {

// Takes a box from closed to taken. ready() resets the screen, Open() starts the shake and
// schedules Reveal() by name, Reveal() swaps the chest for the take button, and Take() either
// readies the next box or closes the screen. opening_ stays true from the tap until Take() or a
// reset, so it covers both the shake and the open box.
void BoxOpening::visitFields(vox::FieldVisitor& v) {
    v.field("chest", chest);
    v.field("takeButton", takeButton);
    v.field("myFx", myFx);
    v.field("shakeFx", shakeFx);
    v.field("openFx", openFx);
    v.field("openSeconds", openSeconds, vox::FieldRange{0, 30});
    v.field("order", order);
    v.field("onOpened", onOpened);
}

void BoxOpening::onEnable() {
    ready();
}

void BoxOpening::ready() {
    opening_ = false;
    // A Reveal still pending from an earlier opening would otherwise burst the next box ahead of
    // its own delay.
    cancelInvoke("Reveal");
    show(chest, true);
    show(takeButton, false);
}

void BoxOpening::play(const std::string& clip) {
    if (vox::SoundSource* s = myFx.get(); s && !clip.empty()) s->playOnce(clip);
}

void BoxOpening::Open() {
    vox::Object* box = chest.get();
    if (opening_ || (box && !box->activeSelf())) return;  // one opening at a time
    opening_ = true;
    if (box)
        if (auto* anim = box->get<vox::Animator>()) anim->setTrigger("shake");
    play(shakeFx);
    invoke("Reveal", openSeconds);
}

void BoxOpening::Reveal() {
    if (!opening_) return;
    show(chest, false);
    play(openFx);
    onOpened.raise();
    show(takeButton, true);
}

void BoxOpening::back() {
    vox::Object* take = takeButton.get();
    // A visible take button tells an open box from one still shaking, for which neither branch
    // runs.
    if (opening_ && take && take->activeSelf())
        Take();
    else if (!opening_)
        object().setActive(false);
}

void BoxOpening::Take() {
    if (!opening_) return;
    // Hidden, the rewards can come out of a later box again.
    if (auto* draw = object().get<RewardDraw>())
        for (const vox::ObjectHandle& h : draw->RandomDrop) show(h, false);
    // An empty order counts as 0 waiting boxes, so the screen closes.
    if (boxes::waiting(vox::progressStore(engine()), order) > 0) {
        ready();
        return;
    }
    opening_ = false;
    object().setActive(false);
}

}  // namespace game
