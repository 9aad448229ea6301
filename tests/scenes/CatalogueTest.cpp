// The catalogue is where the skins, the prices and the rewards are decided: a copy of the shipped
// content with another price shows it and charges it, and one with a 22nd skin (one catalogue
// entry and its three views) has it on the skin screen, in a box's draw, chosen, kept under 22
// keys and worn in every mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include <nlohmann/json.hpp>

#include "engine/core/FileRead.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/testing/InputDriver.h"
#include "engine/ui/Text.h"
#include "game/economy/Catalogue.h"
#include "game/economy/RandomDropBox.h"
#include "game/shell/CoinText.h"
#include "game/shell/GemsText.h"

using namespace vox;
using nlohmann::json;
using vox::testing::click;
namespace fs = std::filesystem;

namespace {

// Reads from the shipped folder itself, so each call gives the original text whatever a
// ContentCopy has changed.
std::string shipped(const std::string& relative) {
    return readWholeFile(std::string(VOX_CONTENT_DIR) + "/" + relative).bytes;
}

// The shipped content through links, with a catalogue and sprites of the test's own.
class ContentCopy {
  public:
    // Links every shipped entry except the two files that the tests rewrite, so the copy is cheap
    // and follows the shipped content.
    ContentCopy() : root_(vox::testing::makeTempFolder("voxarcade-catalogue")) {
        for (const auto& e : fs::directory_iterator(VOX_CONTENT_DIR)) {
            std::string name = e.path().filename().string();
            // These two must be real files in the temporary folder: writing through a link would
            // overwrite the shipped file.
            if (name == "catalogue.json" || name == "sprites.json") continue;
            fs::create_symlink(e.path(), root_ + "/" + name);
        }
        catalogue = json::parse(shipped("catalogue.json"));
        // Written here so that a test which adds no sprites still has the file; catalogue.json
        // waits for start(), after the test's edits.
        std::ofstream(root_ + "/sprites.json") << shipped("sprites.json");
    }
    // remove_all deletes the links and not what they point to. The error_code form reports a
    // failure without throwing, which a destructor must not do.
    ~ContentCopy() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    // The shipped sprites with `extra` ("name": {...}, …) added.
    void addSprites(const std::string& extra) {
        // Starts again from the shipped text, so a second call would replace the sprites of the
        // first and not add to them.
        std::string text = shipped("sprites.json");
        size_t at = text.find("\"sprites\": {");
        // A fatal assertion leaves this helper only; the calling test carries on.
        ASSERT_NE(at, std::string::npos);
        // The searched text is 12 characters long, so the insertion lands just behind the opening
        // brace. The comma added at the end joins on the first shipped sprite, so `extra` must not
        // end with one.
        text.insert(at + 12, "\n    " + extra + ",");
        std::ofstream(root_ + "/sprites.json") << text;
    }
    // Saves the catalogue as it stands now: edits made after this call do not reach the file. The
    // harness is given this object's folder, so the ContentCopy has to outlive it; in the tests it
    // is declared first and therefore destroyed last.
    std::unique_ptr<vox::testing::Harness> start() {
        std::ofstream(root_ + "/catalogue.json") << catalogue.dump(2);
        vox::testing::HarnessOptions o;
        o.contentDir = root_;
        return std::make_unique<vox::testing::Harness>(o);
    }

    json catalogue;

  private:
    std::string root_;
};

// Without a slash the whole path is the object's name. A missing object, child or Text gives an
// empty string, so a comparison with a real label fails instead of crashing.
std::string textOf(vox::testing::Harness& h, const std::string& path) {
    // "GemPack1/Price": the Price under GemPack1.
    size_t slash = path.find('/');
    Object* o = h.findAny(path.substr(0, slash));
    if (o && slash != std::string::npos) o = o->findChild(path.substr(slash + 1));
    Text* t = o ? o->get<Text>() : nullptr;
    return t ? t->text() : "";
}

TEST(Catalogue, APriceChangedInTheCatalogueIsShownAndCharged) {
    ContentCopy content;
    for (json& box : content.catalogue["boxes"])
        if (box["op"] == "BuyBox1") box["price"] = 7;
    for (json& pack : content.catalogue["gemPacks"])
        if (pack["op"] == "Buy30Gems") pack["price"] = 150, pack["gems"] = 31;
    // Index 6 is the seventh skin, the one whose key is checked below as LockSkin7.
    content.catalogue["skins"][6]["price"] = 99;
    auto h = content.start();
    ASSERT_FALSE(h->loadScene("Menu"));
    h->step();
    // The purchases below can be followed from these balances. Gems: 100 − 99 for the skin leaves
    // 1, + 31 from the pack makes 32, − 7 for the box leaves 25. Coins: 1000 − 150 leaves 850.
    progressStore(h->engine()).writeAll({{"Coins", 1000}, {"Gems", 100}});
    ASSERT_TRUE(click(*h, "SkinsSlot"));
    h->stepSeconds(0.3);
    EXPECT_EQ(textOf(*h, "BuyBth/Price"), "99");
    ASSERT_TRUE(click(*h, "BuyBth"));
    EXPECT_EQ(progressStore(h->engine()).readInt("Gems"), 1);
    // The space at the start belongs to the key, and an owned skin is stored as its own number.
    EXPECT_EQ(progressStore(h->engine()).readInt(" LockSkin7"), 7);
    // The balances are not written again after the restart, so the shop half also relies on the
    // store having kept them.
    h->restart();

    ASSERT_FALSE(h->loadScene("Menu"));
    h->step();
    ASSERT_TRUE(click(*h, "ShopSlot"));
    h->stepSeconds(0.3);
    EXPECT_EQ(textOf(*h, "BuyBox1/Price"), "7");
    EXPECT_EQ(textOf(*h, "BuyGems1/Price"), "150");
    EXPECT_EQ(textOf(*h, "GemPack1/Amount"), "31");
    EXPECT_EQ(textOf(*h, "BuyBox2/Price"), "50") << "the others as shipped";
    ASSERT_TRUE(click(*h, "BuyGems1"));
    EXPECT_EQ(progressStore(h->engine()).readInt("Coins"), 850);
    EXPECT_EQ(progressStore(h->engine()).readInt("Gems"), 32);
    ASSERT_TRUE(click(*h, "BuyBox1"));
    EXPECT_EQ(progressStore(h->engine()).readInt("Gems"), 25);
}

TEST(Catalogue, ATwentySecondSkinIsOneEntryAndItsLook) {
    ContentCopy content;
    // A skin from a box has no price here, while one from gems must have one, as the fault cases
    // below show.
    content.catalogue["skins"].push_back({{"name", "Пират"}, {"look", "skin_22"}, {"from", "box"}});
    // Its three views: skin 21's shapes in another colour.
    json sprites = json::parse(shipped("sprites.json"));
    // Collects the three views as one comma-separated list, with no comma at the end, as
    // addSprites needs it.
    std::string extra;
    for (const char* view : {"", "_back", "_side"}) {
        json look = sprites["sprites"][std::string("skin_21") + view];
        std::string text = std::regex_replace(look.dump(), std::regex("#ffe0b2"), "#222222");
        extra += std::string(extra.empty() ? "" : ", ") + "\"skin_22" + view + "\": " + text;
    }
    content.addSprites(extra);
    auto h = content.start();
    ASSERT_EQ(game::Catalogue::current(h->engine()).skinCount(), 22);

    ASSERT_FALSE(h->loadScene("Menu"));
    h->step();
    // Exactly the price of the small box, so buying it must leave 0.
    progressStore(h->engine()).writeInt("Gems", 25);
    ASSERT_TRUE(click(*h, "SkinsSlot"));
    h->stepSeconds(0.3);
    ASSERT_NE(h->find("SkinTile22"), nullptr) << "on the skin screen";
    ASSERT_NE(h->find("Lock22"), nullptr) << "locked at first";
    EXPECT_EQ(textOf(*h, "Lock22/Source"), "сундук");
    ASSERT_TRUE(click(*h, "Close"));

    // Bought in a box: the small box draws it among its rewards.
    ASSERT_TRUE(click(*h, "ShopSlot"));
    h->stepSeconds(0.3);
    ASSERT_TRUE(click(*h, "BuyBox1"));
    EXPECT_EQ(progressStore(h->engine()).readInt("Gems"), 0);
    auto* draw = h->component<game::RandomDropBox>("Box1Tap");
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->RandomDrop.size(), 13u);
    Object* drawn = nullptr;
    // At most one draw for each of the 13 rewards, ending as soon as the new skin comes out. The
    // null check comes first because `drawn` starts empty.
    for (int i = 0; i < 13 && !(drawn && drawn->name() == "Reward1_Skin22"); ++i) drawn = draw->draw();
    ASSERT_TRUE(drawn && drawn->name() == "Reward1_Skin22");
    h->step();
    EXPECT_EQ(progressStore(h->engine()).readInt(" LockSkin22"), 22);
    EXPECT_EQ(textOf(*h, "Reward1_Skin22/Name"), "Пират");
    // After the restart the missing lock can only come from what was stored.
    h->restart();

    // Chosen on the skin screen: all 22 keys hold 22.
    ASSERT_FALSE(h->loadScene("Menu"));
    h->step();
    ASSERT_TRUE(click(*h, "SkinsSlot"));
    h->stepSeconds(0.3);
    EXPECT_EQ(h->find("Lock22"), nullptr) << "owned";
    ASSERT_TRUE(click(*h, "SkinTile22"));
    // A choice is written under every skin's key, so the 22nd entry must also have added a 22nd
    // key.
    for (int n = 1; n <= 22; ++n) EXPECT_EQ(progressStore(h->engine()).readInt("selectSkin" + std::to_string(n)), 22) << n;
    h->step();
    EXPECT_NE(h->find("Front22"), nullptr);
    EXPECT_EQ(h->find("Front1"), nullptr);

    // Worn in every mode.
    for (auto [scene, sprite] : {std::pair{"Game", "skin_22_side"}, {"GameScene", "skin_22"}, {"Skate", "skin_22"}}) {
        SCOPED_TRACE(scene);
        ASSERT_FALSE(h->loadScene(scene));
        h->step();
        Object* worn = h->find("Skin22");
        ASSERT_NE(worn, nullptr);
        ASSERT_NE(worn->get<SpriteRenderer>(), nullptr);
        EXPECT_EQ(worn->get<SpriteRenderer>()->sprite(), sprite);
        EXPECT_EQ(h->find("Skin1"), nullptr);
    }
}

TEST(Catalogue, AFaultInItIsTheLoadErrorOfTheScenesThatPlaceFromIt) {
    struct Case {
        const char* change;
        const char* error;
    };
    const Case cases[] = {
        {R"({"skins": [{"name": "A", "look": "skin_1", "from": "shop"}]})",
         "content/catalogue.json: /skins/0/from: expected free, gems, box, bigBox or pass"},
        {R"({"skins": [{"name": "A", "look": "skin_1", "from": "gems"}]})",
         "content/catalogue.json: /skins/0/price: expected a whole number from 1 to 1000000"},
        {R"({"gemPacks": [{"op": "Buy30Gems", "price": -5, "gems": 30}]})",
         "content/catalogue.json: /gemPacks/0/price: expected a whole number from 0 to 1000000"},
        {R"({"pass": [{"op": "coin1", "pays": "coins", "amount": 100}]})",
         "content/catalogue.json: /pass: expected ten steps"},
    };
    // Each case gets a fresh copy, so one fault cannot hide behind another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        ContentCopy content;
        // A merge patch replaces an array whole and leaves the other keys as shipped. The faulty
        // entry is therefore the only one in its list, which is why the errors name index 0.
        content.catalogue.merge_patch(json::parse(c.change));
        auto h = content.start();
        auto err = h->loadScene("Menu");
        // The harness itself starts with the faulty catalogue; the error is reported by loading
        // the scene.
        ASSERT_TRUE(err);
        EXPECT_EQ(err->text(), c.error);
    }
}

}  // namespace
