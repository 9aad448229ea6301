// The real program's output files (--screenshot, --mix-file) when they cannot be written: a disk
// that fills up during the run (a file size limit stands in for it) ends the run with one line and
// a non-zero code, and a path where a folder or a device stands is refused before the run.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "engine/core/FileRead.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct AppRun {
    int exitCode = -1;
    std::string err;
};

// `limitKiB` > 0: the run may write files of at most that size, as on a disk with that much
// room left (the signal a larger write raises is ignored, so the write fails as on a full disk).
AppRun run(const std::string& args, const std::string& folder, int limitKiB = 0) {
    std::string cmd = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy exec '" +
                      std::string(VOX_APP_PATH) + "' --headless --data-dir '" + folder + "/data' " +
                      args + " 2>'" + folder + "/err.txt'";
    if (limitKiB > 0)
        cmd = "bash -c \"ulimit -f " + std::to_string(limitKiB) + "; trap '' XFSZ; " + cmd + "\"";
    int status = std::system(cmd.c_str());
    AppRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.err = vox::readWholeFile(folder + "/err.txt").bytes;
    return r;
}

// The lines of stderr that match `pattern`.
int linesMatching(const std::string& err, const std::string& pattern) {
    int n = 0;
    std::regex re(pattern);
    size_t start = 0;
    while (start < err.size()) {
        size_t end = err.find('\n', start);
        if (end == std::string::npos) end = err.size();
        if (std::regex_match(err.substr(start, end - start), re)) ++n;
        start = end + 1;
    }
    return n;
}

TEST(OutputFileTest, AScreenshotThatDoesNotFitFailsTheRun) {
    voxtest::TempFolder dir;
    const std::string shot = dir.file("shot.png");
    AppRun r = run("--scene Menu --frames 30 --screenshot '" + shot + "'", dir.path(), 16);
    EXPECT_NE(r.exitCode, 0) << r.err;
    EXPECT_EQ(linesMatching(r.err, R"(\[error\] could not write the screenshot .*shot\.png: .*)"),
              1)
        << r.err;
    EXPECT_FALSE(fs::exists(shot)) << "no half picture is left in its place";
}

TEST(OutputFileTest, AMixRecordingThatDoesNotFitEndsTheRun) {
    voxtest::TempFolder dir;
    const std::string wav = dir.file("mix.wav");
    AppRun r = run("--scene Start --seconds 10 --play-sound coin --mix-file '" + wav + "'",
                   dir.path(), 256);
    EXPECT_NE(r.exitCode, 0) << r.err;
    EXPECT_EQ(linesMatching(r.err, R"(\[error\] --mix-file .*mix\.wav: could not .*)"), 1) << r.err;
}

TEST(OutputFileTest, AFolderOrADeviceAtAnOutputPathIsRefusedBeforeTheRun) {
    voxtest::TempFolder dir;
    fs::create_directories(dir.file("folder.png"));
    struct Case {
        std::string args, line;
    } cases[] = {
        {"--screenshot '" + dir.file("folder.png") + "'",
         R"(\[error\] --screenshot .*folder\.png: is a folder, not a file)"},
        {"--mix-file '" + dir.file("folder.png") + "'",
         R"(\[error\] --mix-file .*folder\.png: is a folder, not a file)"},
        {"--screenshot /dev/null", R"(\[error\] --screenshot /dev/null: is not a regular file)"},
        {"--mix-file /dev/null", R"(\[error\] --mix-file /dev/null: is not a regular file)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        // Ten minutes of play that must never start.
        AppRun r = run("--scene Start --seconds 600 " + c.args, dir.path());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(linesMatching(r.err, c.line), 1) << r.err;
    }
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is still a device";
}

}  // namespace
