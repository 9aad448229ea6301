// What the game refuses to start without, and what an engine that lacks it says when asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/app/Modules.h"
#include "engine/runtime/Engine.h"
#include "engine/services/LocalRealtimeService.h"
#include "engine/services/PlatformServices.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"

namespace {

using namespace vox;

// Checks how an Engine reports the parts it lacks. missingEssentials names one gap at a time, so
// the first test adds a part after each answer and expects the next name, until a full Harness
// engine yields an empty string. The death test calls the accessors directly, which end the
// process with a line naming the absent part.
TEST(StartChecks, TheGameNamesWhatItCannotStartWithout) {
    const std::string dir = vox::testing::makeTempFolder();
    {
        EngineConfig cfg;
        cfg.dataDir = dir;
        cfg.shippedContentDir = VOX_CONTENT_DIR;
        Engine bare(cfg);
        EXPECT_EQ(missingEssentials(bare), "no progress store");
        bare.addModule(std::make_unique<ProgressStore>(ProgressStoreOptions{}));
        EXPECT_EQ(missingEssentials(bare), "no realtime service");
        LocalRealtimeService::install(bare);
        EXPECT_EQ(missingEssentials(bare), "no platform services");
    }
    vox::testing::Harness whole;
    EXPECT_EQ(missingEssentials(whole.engine()), "");
    std::filesystem::remove_all(dir);
}

TEST(StartChecksDeathTest, AskingAnEngineWithoutAStoreEndsWithAClearLine) {
    // The threadsafe style runs the test binary again for each death check instead of only
    // forking, so threads alive here cannot hang the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string dir = vox::testing::makeTempFolder();
    EngineConfig cfg;
    cfg.dataDir = dir;
    cfg.shippedContentDir = VOX_CONTENT_DIR;
    Engine bare(cfg);
    EXPECT_DEATH(progressStore(bare), "progress store: this engine has none");
    EXPECT_DEATH(realtime(bare), "realtime service: this engine has none");
    std::filesystem::remove_all(dir);
}

}  // namespace
