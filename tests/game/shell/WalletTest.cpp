// The wallet counters and the records panel in a running engine, as the menu shows them, and
// the write-through of every change.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/Operations.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "game/shell/CoinText.h"
#include "game/shell/GemsText.h"
#include "game/shell/RecordAccount.h"
#include "game/shell/StoredCounter.h"
#include "game/shell/Wallet.h"
#include "game/shell/TextPrefs.h"
#include "game/services/InterstitialAd.h"
#include "tests/support/TempFolder.h"

using namespace game;
using vox::Object;
using vox::Text;

namespace {

struct WalletTest : ::testing::Test {
    vox::testing::Harness h;

    Text* label(const char* name) { return h.world().create(name)->add<Text>(); }
    template <class T>
    T* counter(const char* name) {
        Object* o = h.world().create(name);
        o->add<Text>();
        return o->add<T>();
    }
    // The records panel with its four designer texts.
    RecordAccount* panel() {
        auto* r = counter<RecordAccount>("Records");
        r->OpenedBoxes = label("BoxesText");
        r->ads = label("AdsText");
        r->goal = label("GoalText");
        r->skate = label("SkateText");
        return r;
    }
    std::string shown(const char* name) { return h.find(name)->get<Text>()->text(); }
    std::string storePath() const { return h.dataDir() + "/" + vox::ProgressStore::kFileName; }
};

TEST_F(WalletTest, AFreshStartShows100CoinsAnd50GemsAndNoRecords) {
    counter<CoinText>("Coins");
    counter<GemsText>("Gems");
    panel();
    h.step();
    EXPECT_EQ(shown("Coins"), "100");
    EXPECT_EQ(shown("Gems"), "50");
    // Counts start at 0; a mode's best says there is none yet.
    for (const char* t : {"BoxesText", "AdsText"}) EXPECT_EQ(shown(t), "0") << t;
    for (const char* t : {"Records", "GoalText", "SkateText"}) EXPECT_EQ(shown(t), "\u2014") << t;
}

TEST_F(WalletTest, CountersShowWhatTheStoreHolds) {
    auto& store = vox::progressStore(h.engine());
    const std::pair<const char*, int> saved[] = {{"Coins", 250}, {"Gems", 7},   {"TOPSCORE", 12},
                                                 {"Gols", 3},    {"Skate", 40}, {"OpenedBox", 2},
                                                 {"Ads", 5}};
    for (auto [k, v] : saved) store.writeInt(k, v);
    counter<CoinText>("Coins");
    counter<GemsText>("Gems");
    RecordAccount* r = panel();
    h.step();
    EXPECT_EQ(shown("Coins"), "250");
    EXPECT_EQ(shown("Gems"), "7");
    EXPECT_EQ(shown("Records"), "12");
    EXPECT_EQ(r->Record, 12);
    EXPECT_EQ(shown("GoalText"), "3");
    EXPECT_EQ(shown("SkateText"), "40");
    EXPECT_EQ(shown("BoxesText"), "2");
    EXPECT_EQ(shown("AdsText"), "5");

    // Shown every frame: a box opened while the menu runs appears on the next frame.
    StoredCounter::openedBox(h.engine()).add(1);
    h.step();
    EXPECT_EQ(shown("BoxesText"), "3");
}

TEST_F(WalletTest, ACoinChangeIsInTheStoreAtOnceAndSurvivesARestart) {
    CoinText* coins = counter<CoinText>("Coins");
    h.step();
    wallet::earnCoins(h.engine(), 1);  // a coin picked up in a mode
    EXPECT_EQ(vox::ProgressStore(vox::ProgressStoreOptions{storePath()}).readInt("Coins"), 101);

    // The UI event of the counter itself.
    ASSERT_TRUE(vox::callOperation(*coins, "AddCoins", vox::OpArg::ofInt(25)));
    EXPECT_EQ(shown("Coins"), "126") << "shown at once, not only on the next frame";
    EXPECT_EQ(vox::ProgressStore(vox::ProgressStoreOptions{storePath()}).readInt("Coins"), 126);

    h.restart();  // a new run of the game starts from 100 and loads the stored balance
    counter<CoinText>("Coins");
    h.step();
    EXPECT_EQ(shown("Coins"), "126");
}

TEST_F(WalletTest, BalancesAndCountersSaturateAtThe32BitBounds) {
    struct Case {
        int32_t a, b, sum;
    } cases[] = {{100, 1, 101},          {INT_MAX - 1, 5, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX},
                 {-5, INT_MIN, INT_MIN}, {INT_MIN, -1, INT_MIN},    {INT_MAX, INT_MIN, -1}};
    for (auto c : cases)
        EXPECT_EQ(StoredCounter::saturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;

    vox::progressStore(h.engine()).writeInt("Coins", INT_MAX - 2);
    EXPECT_EQ(wallet::earnCoins(h.engine(), 100), INT_MAX);
    vox::progressStore(h.engine()).writeInt("Gems", INT_MIN + 1);
    EXPECT_EQ(wallet::earnGems(h.engine(), -149), INT_MIN);
    vox::ProgressStore other(vox::ProgressStoreOptions{storePath()});
    EXPECT_EQ(other.readInt("Coins"), INT_MAX);
    EXPECT_EQ(other.readInt("Gems"), INT_MIN);
}

TEST_F(WalletTest, StatisticsAreWrittenUnderTheirKeys) {
    StoredCounter::openedBox(h.engine()).add(1);
    StoredCounter::viewAds(h.engine()).add(2);
    StoredCounter::gols(h.engine()).add(3);
    StoredCounter::skate(h.engine()).set(44);
    int32_t clik = 0;
    StoredCounter(vox::progressStore(h.engine()), clik, "clik").add(1);
    vox::ProgressStore other(vox::ProgressStoreOptions{storePath()});
    EXPECT_EQ(other.readInt("OpenedBox"), 1);
    EXPECT_EQ(other.readInt("Ads"), 2);
    EXPECT_EQ(other.readInt("Gols"), 3);
    EXPECT_EQ(other.readInt("Skate"), 44);
    EXPECT_EQ(other.readInt("clik"), 1);
}

TEST_F(WalletTest, ACounterWithoutItsOwnTextUsesTheDesignersOne) {
    Object* o = h.world().create("GemsCounter");
    auto* gems = o->add<GemsText>();
    gems->GemsTexts = label("GemsLabel");
    h.step();
    EXPECT_EQ(shown("GemsLabel"), "50");
}

}  // namespace

// Two runs of the game, one after the other in one process, each on its own data folder: the
// second starts from a fresh wallet with no reset call, and the first left its preference table
// on disk as it went.
TEST(AppLifetimeTest, ASecondEngineStartsCleanAndTheFirstSavedItsPreferences) {
    voxtest::TempFolder first;
    {
        vox::testing::HarnessOptions o;
        o.dataDir = first.path();
        vox::testing::Harness h(o);
        wallet::earnCoins(h.engine(), -93);
        wallet::earnGems(h.engine(), -50);
        StoredCounter::gols(h.engine()).add(3);
        InterstitialAd::countPress(h.engine()) = 5;
        TextPrefs::shared(h.engine()).writeInt("ScoreS", 42);  // the game never flushed it
    }
    EXPECT_EQ(voxtest::readFile(first.file(TextPrefs::kFileName)), "ScoreS : 42 : System.Int32");

    vox::testing::Harness second;
    EXPECT_EQ(CoinText::Coin(second.engine()), 100);
    EXPECT_EQ(GemsText::Gems(second.engine()), 50);
    EXPECT_EQ(RecordAccount::Gols(second.engine()), 0);
    EXPECT_EQ(InterstitialAd::countPress(second.engine()), 0);
    EXPECT_FALSE(TextPrefs::shared(second.engine()).contains("ScoreS"));
}
