// The end-of-run card.
#include "game/modes/jump/DeathCard.h"

#include <algorithm>

#include "engine/core/Instance.h"
#include "engine/store/ProgressStore.h"
#include "game/modes/jump/GameManager.h"

namespace game {

// A run's end is first condensed into a Summary from the stored top score and the live
// GameManager, and Show then copies that into the widgets. Take the summary before
// GameManager::Reset, which zeroes the score, restarts the coin count and may raise TOPSCORE.
// Unset widgets are skipped.
void DeathCard::visitFields(vox::FieldVisitor& v) {
    v.field("card", card);
    v.field("causeText", causeText);
    v.field("scoreText", scoreText);
    v.field("bestText", bestText);
    v.field("coinsText", coinsText);
    v.field("newRecord", newRecord);
    v.field("hideWhileShown", hideWhileShown);
}

void DeathCard::onCreate() {
    vox::takeInstance(_instance, this);
}

void DeathCard::onStart() {
    // If Show has already run by now, shown_ keeps the card from being hidden again.
    if (vox::Object* c = card.get(); c && !shown_) c->setActive(false);
}

std::string DeathCard::causeLine(Cause cause) {
    return cause == Cause::Water ? "Плюх! Герой упал в воду" : "Ой! Герой налетел на врага";
}

DeathCard::Summary DeathCard::summarise(vox::Engine& engine, Cause cause) {
    Summary s;
    s.cause = cause;
    const int top = vox::progressStore(engine).readInt("TOPSCORE", 0);
    // Without a GameManager the score and coins stay 0, and best is the stored top.
    if (const GameManager* run = GameManager::_instance.get()) {
        s.score = run->score;
        s.coins = run->coinsThisRun();
    }
    // Only a fall stores the run's score as the top score; an enemy's run is not counted.
    s.newRecord = cause == Cause::Water && s.score > top;
    // With a stored top of 12, a fall at 15 gives best 15 and a record; a fall at 12 or an enemy
    // at 15 leaves 12 and none.
    s.best = s.newRecord ? s.score : top;
    return s;
}

void DeathCard::Show(const Summary& s) {
    summary_ = s;
    shown_ = true;
    if (vox::Text* t = causeText.get()) t->setText(causeLine(s.cause));
    if (vox::Text* t = scoreText.get()) t->setText(std::to_string(s.score));
    if (vox::Text* t = bestText.get()) t->setText(std::to_string(s.best));
    if (vox::Text* t = coinsText.get()) t->setText("+" + std::to_string(s.coins));
    if (vox::Object* banner = newRecord.get()) banner->setActive(s.newRecord);
    for (const vox::ObjectHandle& h : hideWhileShown)
        if (vox::Object* o = h.get()) o->setActive(false);
    if (vox::Object* c = card.get()) c->setActive(true);
}

}  // namespace game
