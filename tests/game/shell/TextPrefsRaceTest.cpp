// Several copies of the game on one data folder, all flushing the text preference file as fast
// as they can while another copy reads it: every read is one whole version some writer wrote,
// never an empty file, a mixture of two writes or a cut line.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/store/AtomicFile.h"
#include "game/shell/PrefsFormat.h"
#include "game/shell/TextPrefs.h"
#include "tests/support/TempFolder.h"

using namespace game;

namespace {

// Version n of writer w: its score says who and which, and the padding (long enough that a torn
// or mixed write would show) must agree with it.
std::string padFor(int32_t w, int32_t n) {
    return std::string(5000, char('a' + (w * 7 + n) % 26));
}
int32_t scoreOf(int32_t w, int32_t n) {
    return w * 1000000 + n;
}
std::string versionLine(int32_t w, int32_t n) {
    return PrefsFormat::serialize({{"Mute", PrefsValue::ofFlag(n % 2 == 0)},
                                   {"Pad", PrefsValue::ofString(padFor(w, n))},
                                   {"ScoreS", PrefsValue::ofInt(scoreOf(w, n))}});
}

// Whether `content` is exactly a version some writer wrote.
bool wholeVersion(const std::string& content) {
    PrefsParse p = PrefsFormat::parse(content);
    if (p.entries.size() != 3 || p.entries[2].value.type != PrefsType::Int) return false;
    int32_t score = p.entries[2].value.i;
    return content == versionLine(score / 1000000, score % 1000000);
}

pid_t spawn(const std::function<int()>& body) {
    pid_t kid = fork();
    if (kid == 0) {
        vox::log::setEcho(false);
        _exit(body());
    }
    return kid;
}

TEST(TextPrefsRaceTest, ReadersSeeWholeVersionsWhileSeveralCopiesFlushAtOnce) {
    voxtest::TempFolder dir;
    const std::string file = dir.file(TextPrefs::kFileName);
    voxtest::writeFile(file, versionLine(0, 0));
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    auto running = [&] { return std::chrono::steady_clock::now() < until; };

    std::vector<pid_t> writers;
    for (int32_t w = 1; w <= 4; ++w)
        writers.push_back(spawn([&, w] {
            TextPrefs prefs(dir.path());
            bool allFlushed = true;
            for (int32_t n = 1; running(); ++n) {
                prefs.writeFlag("Mute", n % 2 == 0);
                prefs.writeString("Pad", padFor(w, n));
                prefs.writeInt("ScoreS", scoreOf(w, n));
                allFlushed = prefs.flush() && allFlushed;
            }
            return allFlushed ? 0 : 3;
        }));
    // The reader: exit code 0 when every read was whole and there were enough of them.
    pid_t reader = spawn([&] {
        int reads = 0;
        while (running()) {
            vox::FileBytes got = vox::readWholeFile(file);
            if (!got.ok() || !wholeVersion(got.bytes)) return 4;
            ++reads;
        }
        return reads >= 100 ? 0 : 5;
    });

    for (pid_t w : writers) {
        int status = -1;
        waitpid(w, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "a writer's flush failed (status " << status << ")";
    }
    int status = -1;
    waitpid(reader, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the reader died";
    EXPECT_NE(WEXITSTATUS(status), 4) << "a read saw a torn, mixed or missing file";
    EXPECT_NE(WEXITSTATUS(status), 5) << "the reader did not get to read";
    EXPECT_TRUE(wholeVersion(voxtest::readFile(file)));
    EXPECT_TRUE(vox::atomicTemporaries(file).empty()) << "every writer's temporary file is gone";
}

}  // namespace
