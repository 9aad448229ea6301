// `voxarcade --dump-store`, run as support would run it on a player's data folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

#include "engine/store/ProgressStore.h"
#include "tests/support/TempFolder.h"

namespace {

// Fills a temporary data folder, runs the built program on it through the shell and compares
// everything it prints with the expected text. The helper reads the command's standard output to
// its end and hands the exit status back by reference. A child killed by a signal gives -1, and a
// failed popen leaves the caller's value untouched.
std::string run(const std::string& command, int& exitCode) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

TEST(SaveDumpTest, PrintsEveryKeyWithItsTypeAndValueOneJsonObjectALine) {
    voxtest::TempFolder dir;
    {
        // The inner scope destroys the store before the program opens the same folder.
        vox::ProgressStore store(
            vox::ProgressStoreOptions{dir.file(vox::ProgressStore::kFileName)});
        store.writeInt("Coins", 101);
        store.writeInt(" LockSkin3", 3);
        store.writeInt("SkateСlick", 2);
        store.writeFloat("Volume", 0.3f);
        store.writeString("name", "Вася \"Гол\"");
    }
    voxtest::writeFile(dir.file("PlayerPrefs.txt"),
                       "Mute : True : System.Boolean ; ScoreS : 37 : System.Int32");
    int code = -1;
    // Standard error is dropped so that log lines there cannot fail the exact comparison.
    std::string out = run(std::string(VOX_APP_PATH) + " --headless --data-dir '" + dir.path() +
                              "' --dump-store 2>/dev/null",
                          code);
    EXPECT_EQ(code, 0);
    // Keys come in byte order, not in the order written: space sorts before C, and capitals before
    // the n of name. Entries of the text file follow the store's.
    EXPECT_EQ(out,
              "{\"key\":\" LockSkin3\",\"type\":\"int\",\"value\":3}\n"
              "{\"key\":\"Coins\",\"type\":\"int\",\"value\":101}\n"
              "{\"key\":\"SkateСlick\",\"type\":\"int\",\"value\":2}\n"
              "{\"key\":\"Volume\",\"type\":\"float\",\"value\":0.3}\n"
              "{\"key\":\"name\",\"type\":\"string\",\"value\":\"Вася \\\"Гол\\\"\"}\n"
              "{\"file\":\"PlayerPrefs.txt\",\"key\":\"Mute\",\"type\":\"System.Boolean\","
              "\"value\":true}\n"
              "{\"file\":\"PlayerPrefs.txt\",\"key\":\"ScoreS\",\"type\":\"System.Int32\","
              "\"value\":37}\n");
}

}  // namespace
