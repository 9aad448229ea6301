// The match reward.
#include "game/modes/football/RandomGiveMonets.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "game/modes/football/GameController.h"
#include "game/modes/football/MatchRecord.h"
#include "game/shell/StoredCounter.h"
#include "game/shell/Wallet.h"

namespace game {

void RandomGiveMonets::visitFields(vox::FieldVisitor& v) {
    v.field("GivedMonets", GivedMonets);
}

void RandomGiveMonets::onEnable() {
    // After the first match ended by the clock, ended is 1 and paid is 0, so the panel pays. A
    // surrender in the next match leaves ended at 1, and the panel then shows "+0".
    MatchRecord& record = matchRecord(engine());
    // Each match ended by the clock pays once; showing the panel again (a surrender in the next
    // match) pays nothing and says so.
    if (record.paid == record.ended || GameController::Generator(engine()) == 0) {
        if (vox::Text* t = GivedMonets.get()) t->setText("+0");
        return;
    }
    // Set to ended, not raised by one: with ended 3 and paid 1, one reward is paid, for the last
    // result, and the match in between is not paid later.
    record.paid = record.ended;
    switch (GameController::Generator(engine())) {
        case 1:
            GeneretMonets();
            break;
        case 2:
            GeneretMonetsDraw();
            break;
        case 3:
            GeneretMonetsBig();
            break;
        default:
            break;
    }
}

int RandomGiveMonets::GetRandomReward() const {
    // The upper bound is left out, so 12 gives at most 11 coins; the other two rewards work the
    // same way.
    return vox::random().range(5, 12);
}
int RandomGiveMonets::GetRandomRewardDraw() const {
    return vox::random().range(10, 25);
}
int RandomGiveMonets::GetRandomRewardBig() const {
    return vox::random().range(40, 100);
}

void RandomGiveMonets::GeneretMonets() {
    pay(GetRandomReward());
}
void RandomGiveMonets::GeneretMonetsDraw() {
    pay(GetRandomRewardDraw());
}
void RandomGiveMonets::GeneretMonetsBig() {
    pay(GetRandomRewardBig());
}

// The coins are earned before the text is touched, so a display without a text still pays.
void RandomGiveMonets::pay(int amount) {
    wallet::earnCoins(engine(), amount);
    if (vox::Text* t = GivedMonets.get()) t->setText("+" + std::to_string(amount));
}

}  // namespace game
