// The game killed (SIGKILL) at a random moment while it buys gem packs and boxes and opens the
// boxes: after every kill the store holds whole purchases only — the coins a pack cost with its
// gems, a box's price with its pass points, its count and the box to open, a reward with its box
// settled — and a box bought but not opened is waiting at the next start. The same for promo
// codes: a code's gems and its redeemed mark are kept together or not at all.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/TextField.h"
#include "game/economy/DropReward.h"
#include "game/economy/RandomDropBox.h"
#include "game/economy/Shop.h"
#include "game/services/PromocodeSystem.h"
#include "game/shell/CoinText.h"
#include "game/shell/GemsText.h"
#include "tests/support/KillAtRandom.h"
#include "tests/support/QuickCheck.h"
#include "tests/support/TempFolder.h"

using namespace vox;

namespace {

constexpr int32_t kCoins = 100'000'000;
constexpr int32_t kGems = 1'000'000;

// A shop with box 1 and the one reward that box holds: 25 gems back.
struct Shopping {
    vox::testing::Harness h;
    game::Shop* shop = nullptr;
    Object* box = nullptr;
    game::RandomDropBox* draw = nullptr;
    Object* reward = nullptr;

    explicit Shopping(const std::string& dataDir) : h(options(dataDir)) {
        ProgressStore& store = progressStore(h.engine());
        if (!store.contains("Coins")) store.writeAll({{"Coins", kCoins}, {"Gems", kGems}});
        World& w = h.world();
        box = w.create("Box1Tap");
        draw = box->add<game::RandomDropBox>();
        reward = w.create("Reward", box);
        reward->setActive(false);
        auto* r = reward->add<game::DropReward>();
        r->gems = 25;
        r->order = "UnopenedBox1";
        draw->RandomDrop.push_back(reward->handle());
        shop = w.create("Shop")->add<game::Shop>();
        shop->Box1Tap = box->handle();
        h.step();
    }
    static vox::testing::HarnessOptions options(const std::string& dataDir) {
        vox::testing::HarnessOptions o;
        o.dataDir = dataDir;
        return o;
    }
};

TEST(PurchaseCrashTest, AKilledGameKeepsWholePurchasesOnly) {
    log::setEcho(false);
    voxtest::TempFolder dir;
    std::mt19937 rng(20250108);
    int32_t before = 0;
    bool sawWaitingBox = false;
    const int rounds = voxtest::crashRounds(80);
    for (int round = 0; round < rounds; ++round) {
        auto reported = voxtest::killAtRandom(rng, 20000, [&](const voxtest::Reporter& report) {
            Shopping s(dir.path());
            // A box left from the last run is opened first, as the player would.
            for (int tries = 0; tries < 5 && progressStore(s.h.engine()).readInt("UnopenedBox1") > 0; ++tries) {
                s.draw->ActivateRandomObject();
                s.reward->setActive(false);
            }
            int32_t done = 0;
            while (true) {
                s.shop->Buy30Gems();
                report(++done);
                s.shop->BuyBox1();
                report(++done);
                s.draw->ActivateRandomObject();  // the box opened: its reward pays
                report(++done);
                s.reward->setActive(false);
            }
        });
        std::string path = dir.file(ProgressStore::kFileName);
        ASSERT_EQ(voxtest::quickCheck(path), "ok") << "round " << round;
        int32_t coins, gems, boxes, waiting, points;
        {
            ProgressStore store(ProgressStoreOptions{path});
            ASSERT_TRUE(store.movedAside().empty());
            coins = store.readInt("Coins", kCoins);
            gems = store.readInt("Gems", kGems);
            boxes = store.readInt("OpenedBox");
            waiting = store.readInt("UnopenedBox1");
            points = store.readInt("ScorePass1");
        }
        std::string state = "round " + std::to_string(round) + ": coins " + std::to_string(coins) +
                            ", gems " + std::to_string(gems) + ", boxes " + std::to_string(boxes) +
                            ", waiting " + std::to_string(waiting);
        ASSERT_EQ((kCoins - coins) % 200, 0) << state;
        int32_t packs = (kCoins - coins) / 200;
        ASSERT_EQ(points, 5 * boxes) << state;
        ASSERT_TRUE(waiting == 0 || waiting == 1) << state;
        ASSERT_EQ(gems, kGems + 30 * packs - 25 * waiting) << state;
        // What the store holds is at least what the child saw written before it was killed.
        int32_t done = packs + boxes + (boxes - waiting);
        ASSERT_GE(done, before + reported.value_or(0)) << state;
        ASSERT_LE(done, before + reported.value_or(0) + 2) << state;  // one unseen, one left over
        before = done;

        if (waiting == 1 && !sawWaitingBox) {
            // The next start shows the box bought just before the kill, ready to open.
            sawWaitingBox = true;
            Shopping next(dir.path());
            EXPECT_TRUE(next.box->activeSelf()) << state;
        }
    }
    log::setEcho(true);
    EXPECT_GT(before, rounds) << "the game must have bought for real";
    RecordProperty("purchases", before);
}

// Promo codes redeemed one after the other until the kill. Once all four are redeemed the test
// opens them again (as a new install would have them), together with a count of such cycles.
TEST(PurchaseCrashTest, AKilledGameKeepsEachPromoCodesGemsWithItsMark) {
    log::setEcho(false);
    voxtest::TempFolder dir;
    std::mt19937 rng(20250109);
    const int32_t rewards[] = {50, 50, 50, 30};
    const int rounds = voxtest::crashRounds(40);
    for (int round = 0; round < rounds; ++round) {
        voxtest::killAtRandom(rng, 20000, [&](const voxtest::Reporter& report) {
            vox::testing::Harness h(Shopping::options(dir.path()));
            ProgressStore& store = progressStore(h.engine());
            if (!store.contains("Gems")) store.writeInt("Gems", kGems);
            auto* promo = h.world().create("Promo")->add<game::PromocodeSystem>();
            auto* field = h.world().create("Field")->add<TextField>();
            promo->InputFieldPromocod = field;
            h.step();
            promo->promocode1 = "ONE";
            promo->promocode2 = "TWO";
            promo->promocode3 = "THREE";
            promo->promocode4 = "FOUR";
            int32_t done = 0;
            while (true) {
                for (const char* code : {"ONE", "TWO", "THREE", "FOUR"}) {
                    field->setText(code);
                    promo->InputPromocod();
                    report(++done);
                }
                store.writeAll({{"promo1", 1},
                                {"promo2", 2},
                                {"promo3", 3},
                                {"promo4", 4},
                                {"cycles", store.readInt("cycles") + 1}});
                promo->promo1 = 1;
                promo->promo2 = 2;
                promo->promo3 = 3;
                promo->promo4 = 4;
            }
        });
        std::string path = dir.file(ProgressStore::kFileName);
        ASSERT_EQ(voxtest::quickCheck(path), "ok") << "round " << round;
        ProgressStore store(ProgressStoreOptions{path});
        int32_t expected = kGems + store.readInt("cycles") * (50 + 50 + 50 + 30);
        std::string state = "round " + std::to_string(round) + ": cycles " +
                            std::to_string(store.readInt("cycles")) + ", marks";
        for (int n = 1; n <= 4; ++n) {
            int32_t mark = store.readInt("promo" + std::to_string(n), n);
            state += " " + std::to_string(mark);
            ASSERT_TRUE(mark == n || mark == n + 1) << state;
            if (mark == n + 1) expected += rewards[n - 1];
        }
        ASSERT_EQ(store.readInt("Gems", kGems), expected)
            << state << ", gems " << store.readInt("Gems", kGems);
    }
    log::setEcho(true);
}

}  // namespace
