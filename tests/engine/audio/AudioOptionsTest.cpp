// The audio options of the voxarcade command line, run the way a player runs the program.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/App.h"
#include "engine/audio/WavFile.h"
#include "engine/testing/Harness.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace vox {
namespace {

// Runs the program in this process: run() turns a list of options into an argv for runApp and
// hands back its exit code. The fixture gives each test a fresh temporary folder that serves as
// data folder and holds the WAV files, and its destructor deletes it even when an ASSERT leaves
// the test early.
int run(std::vector<std::string> args) {
    // The pointers borrow from args, which must stay unchanged until runApp returns.
    std::vector<const char*> argv = {"voxarcade"};
    for (auto& a : args) argv.push_back(a.c_str());
    return runApp(int(argv.size()), argv.data(), AppHooks{});
}

struct AudioOptions : ::testing::Test {
    std::string dir = testing::makeTempFolder("vox-audio-options");
    ~AudioOptions() override { std::filesystem::remove_all(dir); }
};

TEST_F(AudioOptions, ListMicsPrintsTheDevicesAndEndsBeforeAnyScene) {
    ASSERT_TRUE(
        WavFile::write(dir + "/hum.wav", audiotest::sine(4410, 0.3f, 200, 44100), 1, 44100));
    // Lines captured earlier in the process are dropped, so the search for "Loaded scene" below
    // sees this run alone.
    log::clearCaptured();
    ::testing::internal::CaptureStdout();
    int code =
        run({"--headless", "--data-dir", dir, "--mic-file", dir + "/hum.wav", "--list-mics"});
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out.substr(0, out.find('\n')), "hum.wav");  // the file is the first, default one
    for (auto& line : log::captured()) EXPECT_EQ(line.text.find("Loaded scene"), std::string::npos);
}

TEST_F(AudioOptions, MixFileRecordsWhatAHeadlessRunPlays) {
    std::string wav = dir + "/mix.wav";
    ASSERT_EQ(run({"--headless", "--data-dir", dir, "--frames", "60", "--play-sound", "coin",
                   "--mix-file", wav}),
              0);
    Result<WavData> mix = WavFile::read(wav);
    ASSERT_TRUE(mix) << mix.message();
    EXPECT_EQ(mix->channels, 2);
    EXPECT_EQ(mix->rate, 44100);
    EXPECT_EQ(mix->frames(), 44100u);  // 60 frames of 1/60 s
    EXPECT_GT(audiotest::rms(mix->samples), 0.01f);
}

}  // namespace
}  // namespace vox
