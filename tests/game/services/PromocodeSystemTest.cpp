// Promo codes on the shipped menu, with the codes served from a remote configuration file of the
// test's own: each open code pays once per install, also across a restart; anything else is a
// wrong code, answered once; a code the configuration lacks never matches, not even an empty
// field; and the screen behind the dock's slot works from the keyboard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/store/ProgressStore.h"
#include "engine/testing/InputDriver.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "game/shell/Toast.h"
#include "tests/scenes/MenuTestSupport.h"

using namespace vox;

namespace {

constexpr const char* kShippedLike =
    R"({"format": 1, "values": {"promocode1": "VOXSTART", "promocode2": "ГОЛОС",
                                "promocode3": "SHOUT50", "promocode4": "HUM30"}})";

struct PromoMenu {
    std::string dir = vox::testing::makeTempFolder("voxarcade-promo");
    std::unique_ptr<vox::testing::Harness> harness;

    // `config` is the remote configuration's file; empty: there is no file at all.
    explicit PromoMenu(const std::string& config = kShippedLike) {
        vox::testing::HarnessOptions o;
        o.dataDir = dir + "/data";
        std::filesystem::create_directories(o.dataDir);
        if (!config.empty()) std::ofstream(dir + "/remote.json") << config;
        o.options.extra["--remote-config"] = {dir + "/remote.json"};
        harness = std::make_unique<vox::testing::Harness>(o);
    }
    ~PromoMenu() {
        harness.reset();
        std::filesystem::remove_all(dir);
    }
    vox::testing::Harness& h() { return *harness; }

    // Enters the menu, lets the fetch complete and opens the promo screen.
    void open() {
        ASSERT_FALSE(h().loadScene("Menu"));
        h().stepSeconds(0.5);
        ASSERT_TRUE(vox::testing::click(h(), "PromoSlot"));
        ASSERT_TRUE(shown("PromoScreen"));
    }
    void confirm(const std::string& text) {
        field()->setText(text);
        ASSERT_TRUE(vox::testing::click(h(), "PromoConfirm"));
    }
    TextField* field() { return h().component<TextField>("InputFieldPromocod"); }
    bool shown(const std::string& name) {
        Object* o = h().findAny(name);
        return o && o->activeInHierarchy();
    }
    int gems() { return progressStore(h().engine()).readInt("Gems", 50); }
    int logged(const std::string& line) { return h().countLogged(line); }
};

TEST(PromocodeSystemTest, Code2PaysFiftyGemsOnceAlsoAfterARestart) {
    PromoMenu m;
    m.open();
    m.confirm("ГОЛОС");
    EXPECT_EQ(m.gems(), 100);
    EXPECT_EQ(progressStore(m.h().engine()).readInt("promo2"), 3);
    EXPECT_EQ(m.logged("Промокод2 верный"), 1);
    EXPECT_TRUE(m.shown("TruePromo"));
    EXPECT_FALSE(m.shown("FalsePromo"));
    m.h().stepSeconds(1.6);
    EXPECT_TRUE(m.shown("TruePromo"));
    m.h().stepSeconds(0.2);
    EXPECT_FALSE(m.shown("TruePromo"));  // 1.7 s, then gone

    m.h().clearLog();
    m.confirm("ГОЛОС");
    m.h().restart();
    m.open();
    m.confirm("ГОЛОС");
    EXPECT_EQ(m.gems(), 100);
    EXPECT_EQ(progressStore(m.h().engine()).readInt("promo2"), 3);
    EXPECT_FALSE(m.shown("TruePromo"));  // a used code answers nothing at all
    EXPECT_FALSE(m.shown("FalsePromo"));
    EXPECT_EQ(m.logged("Промокод"), 0);
}

TEST(PromocodeSystemTest, EachCodePaysItsOwnRewardAndMarksItself) {
    struct Case {
        const char* code;
        const char* mark;
        int used;
        int gems;
    };
    for (const Case& c : {Case{"VOXSTART", "promo1", 2, 100}, Case{"ГОЛОС", "promo2", 3, 100},
                          Case{"SHOUT50", "promo3", 4, 100}, Case{"HUM30", "promo4", 5, 80}}) {
        SCOPED_TRACE(c.code);
        PromoMenu m;
        m.open();
        m.confirm(c.code);
        EXPECT_EQ(m.gems(), c.gems);
        EXPECT_EQ(m.h().component<Text>("GemsText")->text(), std::to_string(c.gems));
        EXPECT_EQ(progressStore(m.h().engine()).readInt(c.mark), c.used);
        EXPECT_EQ(m.logged("Промокод неверный"), 0);
    }
}

TEST(PromocodeSystemTest, ATextThatIsNoCodeIsAnsweredOnce) {
    PromoMenu m;
    m.open();
    m.confirm("VOXSTART");  // one code used: a wrong text is still answered
    m.h().stepSeconds(2);
    for (const char* text : {"nothing", "голос", "ГОЛОС ", " ГОЛОС", "voxstart", ""}) {
        SCOPED_TRACE(text);
        m.h().clearLog();
        m.confirm(text);
        EXPECT_EQ(m.logged("Промокод неверный"), 1);
        EXPECT_TRUE(m.shown("FalsePromo"));
        EXPECT_FALSE(m.shown("TruePromo"));
        m.h().stepSeconds(1.8);
        EXPECT_FALSE(m.shown("FalsePromo"));
    }
    EXPECT_EQ(m.gems(), 100);
    EXPECT_EQ(progressStore(m.h().engine()).readInt("promo2", 2), 2);
}

TEST(PromocodeSystemTest, ACodeTheConfigurationLacksNeverMatches) {
    // No file at all, and a file with code 3 only: an empty field pays nothing.
    for (const std::string& config :
         {std::string(), std::string(R"({"values": {"promocode3": "ТРИ"}})")}) {
        SCOPED_TRACE(config);
        PromoMenu m(config);
        m.open();
        m.confirm("");
        EXPECT_EQ(m.logged("Промокод неверный"), 1);
        EXPECT_EQ(m.logged("верный"), 1);  // that line, and no accepted one
        EXPECT_EQ(m.gems(), 50);
        for (const char* key : {"promo1", "promo2", "promo3", "promo4"})
            EXPECT_FALSE(progressStore(m.h().engine()).contains(key)) << key;
    }
}

TEST(PromocodeSystemTest, TwoCodesWithOneValueBothRedeemOnOneConfirmation) {
    PromoMenu m(R"({"values": {"promocode1": "ОДИН", "promocode2": "ДВА", "promocode4": "ДВА"}})");
    m.open();
    m.confirm("ДВА");
    EXPECT_EQ(m.gems(), 130);
    EXPECT_EQ(progressStore(m.h().engine()).readInt("promo2"), 3);
    EXPECT_EQ(progressStore(m.h().engine()).readInt("promo4"), 5);
    EXPECT_EQ(m.logged("Промокод2 верный"), 1);
    EXPECT_EQ(m.logged("Промокод4 верный"), 1);
    EXPECT_EQ(m.logged("Промокод неверный"), 0);
    EXPECT_TRUE(m.shown("TruePromo"));
}

TEST(PromocodeSystemTest, TheScreenOpensFromTheDockAndTakesTheKeyboard) {
    PromoMenu m;
    m.open();
    EXPECT_TRUE(m.field()->focused());  // typing can start at once
    vox::testing::typeText(m.h(), "HUM3");
    vox::testing::pressKey(m.h(), Key::Escape);  // leaves the field, confirms nothing
    EXPECT_EQ(m.logged("Промокод"), 0);
    EXPECT_TRUE(m.shown("PromoScreen"));
    ASSERT_TRUE(vox::testing::click(m.h(), "InputFieldPromocod"));
    vox::testing::typeText(m.h(), "0");
    vox::testing::pressKey(m.h(), Key::Return);
    EXPECT_EQ(m.logged("Промокод4 верный"), 1);
    EXPECT_EQ(m.gems(), 80);
    EXPECT_EQ(m.h().component<Text>("GemsText")->text(), "80");

    ASSERT_TRUE(vox::testing::click(m.h(), "PromoClose"));
    EXPECT_FALSE(m.shown("PromoScreen"));
    ASSERT_TRUE(vox::testing::click(m.h(), "PromoSlot"));
    ASSERT_TRUE(m.shown("PromoScreen"));
    // A press beside the window closes the screen, and nothing behind it is pressed.
    vox::testing::clickAt(m.h(), vox::testing::pressPointOf(m.h(), "VoiceJumpPlay"));
    EXPECT_FALSE(m.shown("PromoScreen"));
    m.h().step();
    EXPECT_EQ(m.h().engine().scenes().activeName(), "Menu");
}

TEST(PromocodeSystemTest, AfterEnterTheFieldKeepsTheKeyboardAndAUsedCodeSaysSo) {
    PromoMenu m;
    m.open();
    vox::testing::typeText(m.h(), "HUM30");
    vox::testing::pressKey(m.h(), Key::Return);
    EXPECT_EQ(m.gems(), 80);
    // The field still has the keyboard, its text selected: the next code replaces it.
    EXPECT_TRUE(m.field()->focused());
    EXPECT_TRUE(m.field()->allSelected());
    EXPECT_EQ(game::Toast::showing(), "");
    vox::testing::typeText(m.h(), "HUM30");
    EXPECT_EQ(m.field()->text(), "HUM30");
    vox::testing::pressKey(m.h(), Key::Return);
    EXPECT_EQ(m.gems(), 80);
    EXPECT_EQ(m.logged("Промокод4 верный"), 1);  // and nothing more is logged for it
    EXPECT_EQ(game::Toast::showing(), "Код уже использован");
    m.h().stepSeconds(1.8);
    EXPECT_EQ(game::Toast::showing(), "");
    // Backspace on the selection clears the field.
    vox::testing::pressKey(m.h(), Key::Backspace);
    EXPECT_EQ(m.field()->text(), "");
}

}  // namespace
