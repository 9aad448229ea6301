// A game killed while it flushes the text preference file: after every SIGKILL the file is a
// whole version, the last one the game saw written or the one it was writing.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "game/shell/PrefsFormat.h"
#include "game/shell/TextPrefs.h"
#include "tests/support/KillAtRandom.h"
#include "tests/support/TempFolder.h"

using namespace game;

namespace {

// The line of version `n`: long enough that a torn write would show.
std::string versionLine(int32_t n) {
    return PrefsFormat::serialize(
        {{"Mute", PrefsValue::ofFlag(n % 2 == 0)},
         {"Pad", PrefsValue::ofString(std::string(6000, char('a' + n % 26)))},
         {"ScoreS", PrefsValue::ofInt(n)}});
}

TEST(TextPrefsCrashTest, AKilledFlushLeavesTheOldFileOrTheNewOne) {
    vox::log::setEcho(false);
    voxtest::TempFolder dir;
    std::string file = dir.file(TextPrefs::kFileName);
    voxtest::writeFile(file, versionLine(0));
    std::mt19937 rng(99);
    int32_t before = 0;
    const int rounds = voxtest::crashRounds(300);
    for (int round = 0; round < rounds; ++round) {
        auto reported = voxtest::killAtRandom(rng, 6000, [&](const voxtest::Reporter& report) {
            TextPrefs prefs(dir.path());
            int32_t n = prefs.readInt("ScoreS", 0);
            while (true) {
                ++n;
                prefs.writeFlag("Mute", n % 2 == 0);
                prefs.writeString("Pad", std::string(6000, char('a' + n % 26)));
                prefs.writeInt("ScoreS", n);
                if (!prefs.flush()) _exit(4);
                report(n);
            }
        });
        std::string content = voxtest::readFile(file);
        int32_t last = reported.value_or(before);
        bool whole = content == versionLine(last) || content == versionLine(last + 1);
        ASSERT_TRUE(whole) << "round " << round << ": after version " << last << " the file holds "
                           << content.size() << " bytes: " << content.substr(0, 60);
        before = content == versionLine(last) ? last : last + 1;
    }
    vox::log::setEcho(true);
    EXPECT_GT(before, 0) << "the writer must have flushed for real";
    RecordProperty("flushes", before);
}

}  // namespace
