// The local remote configuration: a fetch completes in a later frame with the values of its file;
// a missing or malformed file completes with no values and one log line; handlers go with the
// object that subscribed them; --remote-config and the settings name the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Component.h"
#include "engine/services/LocalRemoteConfig.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/RemoteConfigFile.h"
#include "engine/testing/Harness.h"

using namespace vox;

namespace {

// Every test gets its own temporary folder, since the test framework builds a new fixture for each
// one. `answers` holds copies of the responses in order of arrival, whichever configuration sent
// them, so a test that listens more than once has to empty it in between.
struct LocalRemoteConfigTest : ::testing::Test {
    std::string dir = vox::testing::makeTempFolder("voxarcade-remote");
    std::vector<RemoteConfigResponse> answers;

    // The captured log is shared by the whole process; without this, lines left by an earlier test
    // would spoil the exact counts taken through lines().
    void SetUp() override { log::clearCaptured(); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Replaces a file of the same name, which lets a test change the values between two fetches.
    // The stream is a temporary, so it is flushed and closed before the path is returned and a
    // fetch sees the whole text.
    std::string write(const std::string& name, const std::string& text) {
        std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    void listen(RemoteConfigService& c) {
        c.subscribe([this](const RemoteConfigResponse& r) { answers.push_back(r); });
    }
    // Plays the part of the engine's frames for a configuration that no engine owns: 0.5 seconds
    // is int(30.5) = 30 rounds of tick and then deliver. Adding 0.5 rounds to the nearest frame,
    // so a product just under a whole number does not lose one.
    static void run(LocalRemoteConfig& c, double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) c.tick(1.0 / 60), c.deliver();
    }
    static size_t lines() { return log::captured().size(); }
};

TEST_F(LocalRemoteConfigTest, AFetchCompletesLaterWithTheFileValues) {
    LocalRemoteConfig config(write("config.json", R"({"format": 1, "values": {
        "promocode1": "ГОЛОС", "promocode2": "", "count": 3}})"));
    listen(config);
    config.fetch({}, {});
    // Delivering without a tick must not complete the fetch, and the old values must stay in force
    // until it does.
    config.deliver();
    EXPECT_TRUE(answers.empty());  // never inside the call, nor in the same frame
    // The fallback "-" appears in no file here, so it tells an absent key from one that is present
    // with an empty text.
    EXPECT_EQ(config.getString("promocode1", "-"), "-");

    run(config, 0.5);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, RemoteFetchStatus::Success);
    // Of the three entries the two texts count, the empty one included; the number 3 does not.
    EXPECT_EQ(answers[0].valueCount, 2u);
    EXPECT_EQ(config.getString("promocode1", "-"), "ГОЛОС");
    EXPECT_EQ(config.getString("promocode2", "-"), "");  // present, and empty
    EXPECT_EQ(config.getString("promocode3", "-"), "-");
    EXPECT_EQ(config.getString("count", "-"), "-");  // not a text: left out, and said so
    ASSERT_EQ(lines(), 1u);
    EXPECT_NE(log::captured()[0].text.find("left out: count"), std::string::npos);

    // Each fetch reads the file afresh and completes once.
    write("config.json", R"({"values": {"promocode1": "КРИК"}})");
    config.fetch({}, {});
    config.fetch({}, {});
    run(config, 0.5);
    // One answer from before plus one for each of the two fetches under way together: they are not
    // merged. The new file has no "format", so that key may be left out.
    EXPECT_EQ(answers.size(), 3u);
    EXPECT_EQ(config.getString("promocode1", "-"), "КРИК");
}

TEST_F(LocalRemoteConfigTest, AMissingOrMalformedFileBringsNoValuesAndOneLine) {
    struct Case {
        const char* what;
        std::string text;  // empty: no file at all
        const char* says;
    };
    // The last text is valid JSON of the right shape, but its kMaxBytes letters plus the wrapping
    // exceed the limit, so its size alone can refuse it.
    const Case cases[] = {
        {"missing", "", "cannot be read"},
        {"not JSON", "{\"values\": {", "not valid JSON"},
        {"a list", "[1, 2]", "expected an object"},
        {"another format", R"({"format": 2, "values": {}})", "/format"},
        {"no values", R"({"format": 1})", "/values"},
        {"values as a list", R"({"values": ["ГОЛОС"]})", "/values"},
        {"an unknown key", R"({"values": {}, "codes": {}})", "/codes: unknown key"},
        {"too large",
         "{\"values\": {\"a\": \"" + std::string(RemoteConfigFile::kMaxBytes, 'x') + "\"}}",
         "larger than"},
    };
    std::string good = write("good.json", R"({"values": {"promocode1": "ГОЛОС"}})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = dir + "/bad.json";
        // The path is reused by each case, so the file of the case before has to go, or "missing"
        // would depend on its place in the list.
        std::filesystem::remove(bad);
        if (!c.text.empty()) write("bad.json", c.text);
        LocalRemoteConfig config(good);
        config.fetch({}, {});
        run(config, 0.5);
        // A value must be in place before the failing fetch; otherwise the "-" expected afterwards
        // would not show that a failure drops the values of an earlier success.
        ASSERT_EQ(config.getString("promocode1", "-"), "ГОЛОС");

        // Listening and clearing the log start only after the good fetch, so the single answer and
        // the single line counted below belong to the bad file.
        answers.clear();
        listen(config);
        log::clearCaptured();
        config.setPath(bad, "bad.json");
        config.fetch({}, {});
        run(config, 0.5);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].status, RemoteFetchStatus::Failed);
        EXPECT_EQ(answers[0].valueCount, 0u);
        EXPECT_EQ(config.getString("promocode1", "-"), "-");
        ASSERT_EQ(lines(), 1u);
        EXPECT_EQ(log::captured()[0].level, LogLevel::Warning);
        EXPECT_NE(log::captured()[0].text.find(c.says), std::string::npos)
            << log::captured()[0].text;
        EXPECT_NE(log::captured()[0].text.find("bad.json"), std::string::npos);
    }
}

TEST_F(LocalRemoteConfigTest, AHandlerGoesWithItsOwner) {
    vox::testing::Harness h;
    LocalRemoteConfig config(write("config.json", R"({"values": {}})"));
    Object* keeper = h.world().create("Keeper");
    Object* leaver = h.world().create("Leaver");
    int kept = 0, left = 0, plain = 0;
    // The second argument ties the subscription to a component of the object; the third
    // subscription has no owner and lasts until it is removed by its id.
    config.subscribe([&](const RemoteConfigResponse&) { ++kept; }, keeper->add<Behaviour>());
    config.subscribe([&](const RemoteConfigResponse&) { ++left; }, leaver->add<Behaviour>());
    auto id = config.subscribe([&](const RemoteConfigResponse&) { ++plain; });
    config.fetch({}, {});
    // The object goes after the fetch has begun but before its answer is delivered, so its handler
    // was still subscribed when the fetch was made. The harness step moves the world on; this
    // configuration is outside the engine, and run() is what brings its answer.
    h.world().destroy(leaver);
    h.step();
    run(config, 0.5);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(config.subscribers(), 2u);  // the one whose object is gone is dropped

    config.unsubscribe(id);
    config.fetch({}, {});
    run(config, 0.5);
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(plain, 1);
}

TEST_F(LocalRemoteConfigTest, TheSettingsOrTheCommandLineNameTheFile) {
    // Goes through the engine's own service, so the harness's frames drive the fetch in place of
    // run(). It subscribes on every call: use it once for each harness, or one fetch would be
    // recorded twice. The check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value; the empty response then keeps answers[0] from being read when nothing came.
    auto fetchIn = [this](vox::testing::Harness& h) {
        RemoteConfigService& config = h.engine().module<PlatformServices>()->remoteConfig();
        answers.clear();
        listen(config);
        config.fetch({}, {});
        h.stepSeconds(0.5);
        EXPECT_EQ(answers.size(), 1u);
        return answers.empty() ? RemoteConfigResponse{} : answers[0];
    };
    {
        vox::testing::Harness shipped;  // the shipped settings name content/remote-config.json
        RemoteConfigResponse r = fetchIn(shipped);
        EXPECT_EQ(r.status, RemoteFetchStatus::Success);
        EXPECT_EQ(r.valueCount, 4u);
        EXPECT_TRUE(shipped.logged("values from content/remote-config.json"));
    }
    {
        vox::testing::HarnessOptions o;
        o.options.extra["--remote-config"] = {write("mine.json", R"({"values": {"k": "v"}})")};
        vox::testing::Harness given(o);
        EXPECT_EQ(fetchIn(given).valueCount, 1u);
        EXPECT_EQ(given.engine().module<PlatformServices>()->remoteConfig().getString("k", ""), "v");
    }
    {
        vox::testing::HarnessOptions o;
        o.contentDir = VOX_TEST_CONTENT_DIR;  // its settings name no file
        vox::testing::Harness none(o);
        // Start-up may log too; from here on the one warning counted comes from the fetch.
        none.clearLog();
        EXPECT_EQ(fetchIn(none).status, RemoteFetchStatus::Failed);
        EXPECT_EQ(none.countLogged("Remote config", LogLevel::Warning), 1);
    }
}

}  // namespace
