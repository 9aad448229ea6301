// The wallet in every mode started straight from the command line, without the menu that shows
// the counters: whatever a mode, an advert, a promo code or the shop pays goes onto the balance
// the player already has, never onto the 100 coins and 50 gems a new player begins with.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Contact.h"
#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "game/economy/Shop.h"
#include "game/modes/football/RandomGiveMonets.h"
#include "game/modes/jump/Coins.h"
#include "game/modes/jump/Gems.h"
#include "game/modes/jump/RandomDropMonets.h"
#include "game/modes/jump/RandomMonetsBig.h"
#include "game/services/PromocodeSystem.h"
#include "game/services/RewardedAds.h"
#include "game/services/RewardedAds1.h"
#include "game/services/RewardedAds3.h"
#include "game/shell/CoinText.h"
#include "game/shell/GemsText.h"

using namespace vox;
using namespace game;

namespace {

// Both differ from a new player's 100 and 50 and from each other, so a payment added to the wrong
// starting amount or the wrong currency changes the final sums.
constexpr int kCoins = 777;
constexpr int kGems = 333;

// The parameter is the scene to load. GoogleTest builds a new fixture for each one, so both
// tallies start at zero; they hold the net change expected, and a purchase lowers its tally.
struct WalletScenes : ::testing::TestWithParam<const char*> {
    vox::testing::Harness h;
    int coinsPaid = 0;
    int gemsPaid = 0;

    // A hand-made contact lets the test call a pickup's trigger handler directly, with no physics
    // overlap needed.
    static Contact player() {
        Contact c;
        c.otherTag = "Player";
        c.trigger = true;
        return c;
    }
    template <class T>
    T* make(const char* name) {
        return h.world().create(name)->add<T>();
    }
    // The amount a reward label showed ("x12", "+12").
    static int shownAmount(const Text* t) { return std::stoi(t->text().substr(1)); }
    // One rewarded advert watched to its end, `views` times.
    static void watched(RewardedAdBase* ad, int views) {
        // Reports completion straight to the component under its own unit id, so no advert has to
        // be loaded or shown.
        for (int i = 0; i < views; ++i)
            ad->onAdShowCompleted(ad->adUnitId(), AdCompletion::Completed);
    }
};

TEST_P(WalletScenes, EveryPaymentLandsOnTheStoredBalance) {
    ProgressStore& store = progressStore(h.engine());
    // Written before the scene loads, so whatever reads the wallet during loading already finds
    // these balances.
    store.writeAll({{"Coins", kCoins}, {"Gems", kGems}});
    ASSERT_FALSE(h.loadScene(GetParam()));
    h.stepSeconds(0.5);

    auto* coin = make<Coins>("PaidCoin");
    auto* gem = make<Gems>("PaidGem");
    auto* small = make<RandomDropMonets>("SmallReward");
    // The payout is read back from this label, since the test does not know the amount beforehand.
    small->RandomMonets = small->object().add<Text>();
    auto* big = make<RandomMonetsBig>("BigReward");
    big->RandomMonets = big->object().add<Text>();
    auto* match = make<RandomGiveMonets>("MatchReward");
    match->GivedMonets = match->object().add<Text>();
    auto* coinAd = make<RewardedAds>("CoinAd");
    auto* gemAd3 = make<RewardedAds1>("GemAd3");
    auto* gemAd4 = make<RewardedAds3>("GemAd4");
    auto* promo = make<PromocodeSystem>("Promo");
    promo->InputFieldPromocod = make<TextField>("PromoField");
    auto* shop = make<Shop>("PaidShop");
    // The test never assigns CoinTexts but reads it at the end, so the component has to fill it in
    // itself; the Text is added first.
    Object* counterObject = h.world().create("AddCoinsCounter");
    counterObject->add<Text>();
    auto* counter = counterObject->add<CoinText>();
    h.step();

    coin->onTriggerBegin(player());
    coinsPaid += 1;
    gem->onTriggerBegin(player());
    gemsPaid += 2;
    small->GeneretMonets();
    coinsPaid += shownAmount(small->RandomMonets.get());
    big->GeneretMonets();
    coinsPaid += shownAmount(big->RandomMonets.get());
    match->GeneretMonets();
    coinsPaid += shownAmount(match->GivedMonets.get());
    watched(coinAd, 1);
    coinsPaid += 100;
    // The 99 gems are the total for three completed views, as the 149 below are for four.
    watched(gemAd3, 3);
    gemsPaid += 99;
    watched(gemAd4, 4);
    gemsPaid += 149;
    promo->promocode1 = "FIRST";
    promo->promocode4 = "LAST";
    promo->InputFieldPromocod->setText("FIRST");
    promo->InputPromocod();
    promo->InputFieldPromocod->setText("LAST");
    promo->InputPromocod();
    gemsPaid += 50 + 30;
    // The purchase moves both balances: 200 coins out, 30 gems in.
    shop->Buy30Gems();
    coinsPaid -= 200;
    gemsPaid += 30;
    counter->AddCoins(5);
    coinsPaid += 5;

    // Gems come to 2 + 99 + 149 + 80 + 30 = 360, so 693 are expected; coins come to 683 plus the
    // three amounts read from the labels.
    EXPECT_EQ(store.readInt("Coins"), kCoins + coinsPaid);
    EXPECT_EQ(store.readInt("Gems"), kGems + gemsPaid);
    // What a counter on screen shows is the same balance.
    EXPECT_EQ(CoinText::Coin(h.engine()), kCoins + coinsPaid);
    EXPECT_EQ(GemsText::Gems(h.engine()), kGems + gemsPaid);
    // The counter gets a frame to refresh its text before the label is compared.
    h.step();
    EXPECT_EQ(counter->CoinTexts->text(), std::to_string(kCoins + coinsPaid));
}

// The scene name doubles as the test name, so a scene added here needs a name of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(EachModeStartedDirectly, WalletScenes,
                         ::testing::Values("Game", "GameScene", "Football", "Skate", "Menu"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
