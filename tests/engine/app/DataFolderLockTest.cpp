// One game per data folder, with two real copies of the program: the second one on a folder in
// use says so and ends, --dump-store still reads the save beside the running game, and a copy
// killed with SIGKILL leaves the folder free for the next.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/store/ProgressStore.h"
#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

struct AppRun {
    int exitCode = -1;
    std::string out, err;
};

// Runs the program to its end; stdout and stderr through files in `folder`.
AppRun runToEnd(const std::string& args, const std::string& folder) {
    const std::string out = folder + "/out.txt", err = folder + "/err.txt";
    std::string cmd = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy '" + std::string(VOX_APP_PATH) +
                      "' " + args + " >'" + out + "' 2>'" + err + "'";
    int status = std::system(cmd.c_str());
    AppRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = vox::readWholeFile(out).bytes;
    r.err = vox::readWholeFile(err).bytes;
    return r;
}

// A game left running in the background on `data` (it plays the menu for a long while).
pid_t startGame(const std::string& data) {
    std::vector<std::string> args = {VOX_APP_PATH, "--headless", "--data-dir", data,
                                     "--scene",    "Menu",       "--seconds",  "30000"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, VOX_APP_PATH, &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    return rc == 0 ? pid : -1;
}

// Whether some process holds the folder's lock now (probed from here, without keeping it).
bool folderHeld(const std::string& data) {
    int fd = ::open((data + "/" + vox::DataFolderLock::kFileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

bool waitFor(const std::function<bool()>& condition) {
    for (int i = 0; i < 1000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(DataFolderLockTest, ASecondCopyOnAFolderInUseSaysSoAndEndsUntilTheFirstDies) {
    voxtest::TempFolder data, logs;
    {
        vox::ProgressStore seed(
            vox::ProgressStoreOptions{data.file(vox::ProgressStore::kFileName)});
        seed.writeInt("Coins", 777);
    }
    pid_t first = startGame(data.path());
    ASSERT_GT(first, 0);
    // Never left running, whatever fails below.
    struct Reaper {
        pid_t& pid;
        ~Reaper() {
            if (pid > 0 && ::kill(pid, SIGKILL) == 0) ::waitpid(pid, nullptr, 0);
        }
    } reaper{first};
    ASSERT_TRUE(waitFor([&] { return folderHeld(data.path()); })) << "the first copy never started";

    AppRun second = runToEnd("--headless --frames 5 --data-dir '" + data.path() + "'", logs.path());
    EXPECT_EQ(second.exitCode, 4);
    EXPECT_EQ(second.err, "voxarcade: the data folder " + data.path() +
                              " is in use by another copy of the game; close that one first\n");

    // Support can still look at the save of the running game, and changes nothing by it.
    AppRun dump = runToEnd("--headless --data-dir '" + data.path() + "' --dump-store", logs.path());
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_NE(dump.out.find("{\"key\":\"Coins\",\"type\":\"int\",\"value\":777}"),
              std::string::npos)
        << dump.out;

    AppRun mics = runToEnd("--headless --data-dir '" + data.path() + "' --list-mics", logs.path());
    EXPECT_EQ(mics.exitCode, 0) << mics.err;

    // A kill -9 leaves no lock behind.
    ASSERT_EQ(::kill(first, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    first = -1;
    AppRun after = runToEnd("--headless --frames 5 --data-dir '" + data.path() + "'", logs.path());
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

}  // namespace
