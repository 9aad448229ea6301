// Microphones from the game's side: which exist, recording into a looping clip, what a source
// playing that clip measures, and every way a device can fail to deliver.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <thread>

#include "engine/audio/Mixer.h"
#include "engine/audio/WavFile.h"
#include "engine/testing/MicrophoneRig.h"
#include "tests/support/AllocationCounter.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace vox {
namespace {

using audiotest::audioOf;
using audiotest::latest;
using audiotest::listenTo;
using audiotest::rms;

struct MicTest : ::testing::Test {
    testing::Harness h;
    testing::MicrophoneRig rig{h};
    Microphones& mics() { return audioOf(h).microphones(); }
};

TEST_F(MicTest, TheHarnessChoosesWhichMicrophonesExist) {
    EXPECT_TRUE(mics().deviceNames().empty());
    EXPECT_EQ(mics().defaultDevice(), "");
    rig.add("Headset");
    rig.add("Desk");
    EXPECT_EQ(mics().deviceNames(), (std::vector<std::string>{"Headset", "Desk"}));
    EXPECT_EQ(mics().defaultDevice(), "Headset");
    mics().prefer("Desk");  // what --mic Desk does
    EXPECT_EQ(mics().deviceNames(), (std::vector<std::string>{"Desk", "Headset"}));
    EXPECT_EQ(mics().defaultDevice(), "Desk");
    rig.none();
    EXPECT_TRUE(mics().deviceNames().empty());
}

TEST_F(MicTest, SineThroughTheMicrophoneReadsItsRmsAtTheTap) {
    // 430.66 Hz puts exactly ten periods in 1024 samples, so the window holds whole periods.
    const float hz = 44100.0f * 10 / 1024;
    for (float a : {0.05f, 0.3f, 0.9f}) {
        rig.add("Desk").sine(a, hz);
        SoundSource* src = listenTo(h);
        h.step(20);
        EXPECT_NEAR(rms(latest(*src, 1024)), a / std::sqrt(2.0f), 1e-3) << "amplitude " << a;
        // The microphone is measured, never heard.
        EXPECT_EQ(audioOf(h).mixer().lastPeak(), 0.0f);
        h.world().destroy(&src->object());
    }
}

TEST_F(MicTest, ALiveClipIsMeasuredWithTheLeastLag) {
    auto& mic = rig.add("Desk");
    mic.setBlock(0);  // exactly what the clock owes, every frame
    mic.sine(0.5f, 1000);
    SoundSource* src = listenTo(h);
    h.step(3);
    // The tap ends on the newest recorded sample: the play head sits on the record head.
    auto got = latest(*src, 64);
    auto want = audiotest::sine(int(mic.delivered()), 0.5f, 1000, 44100);
    for (int i = 0; i < 64; ++i)
        EXPECT_FLOAT_EQ(got[size_t(i)], want[want.size() - 64 + size_t(i)]);
    EXPECT_EQ(audioOf(h).microphones().recordPosition(""), int(mic.delivered()));
}

TEST_F(MicTest, LoopingClipWrapsAtItsEnd) {
    auto& mic = rig.add("Desk");
    std::vector<float> ramp(1500);
    std::iota(ramp.begin(), ramp.end(), 1.0f);
    auto clip = mics().startRecording("Desk", true, 1, 1000);  // 1000 frames
    mic.feed(ramp);
    h.step();
    EXPECT_TRUE(mics().isRecording("Desk"));
    EXPECT_EQ(mics().recordPosition("Desk"), 500);
    EXPECT_EQ(clip->at(0), 1001.0f);  // the second time round overwrote the start…
    EXPECT_EQ(clip->at(499), 1500.0f);
    EXPECT_EQ(clip->at(500), 501.0f);  // …and the rest is from the first
    EXPECT_EQ(clip->at(999), 1000.0f);

    // A clip that does not loop ends the recording when it is full.
    auto once = mics().startRecording("Desk", false, 1, 1000);
    mic.feed(ramp);
    h.step();
    EXPECT_FALSE(mics().isRecording("Desk"));
    EXPECT_EQ(once->at(999), 1000.0f);
}

TEST_F(MicTest, LiveClipAtAnotherRateIsResampledToTheOutputRate) {
    rig.add("Phone").sine(0.5f, 1000);
    SoundSource* src = listenTo(h, "", 16000);
    h.step(20);
    std::vector<float> bins(1024);
    src->spectrum(bins, 0, SpectrumWindow::Hann);
    EXPECT_EQ(std::max_element(bins.begin(), bins.end()) - bins.begin(), 46);  // 1 kHz at 44.1 kHz
    EXPECT_NEAR(rms(latest(*src, 2048)), 0.5f / std::sqrt(2.0f), 5e-3);
}

// Like a real microphone, in whole capture blocks, each once the frames' clock has passed it.
TEST_F(MicTest, AWavFileDeliversItsSamplesInOrderInWholeBlocksAndLoops) {
    std::string dir = testing::makeTempFolder("vox-mic-file");
    std::vector<float> file(1000);
    for (size_t i = 0; i < file.size(); ++i) file[i] = float(i) / 1000.0f - 0.5f;
    Status written = WavFile::write(dir + "/hum.wav", file, 1, 44100);
    ASSERT_TRUE(written) << written.message();
    rig.addFile(dir + "/hum.wav");
    ASSERT_EQ(mics().deviceNames(), (std::vector<std::string>{"hum.wav"}));
    auto clip = mics().startRecording("", true, 1, 44100);
    const int block = MicrophoneDevice::kCaptureBlock;
    int64_t owed = 0;
    for (int frame = 1; frame <= 3; ++frame) {
        h.step();  // 735 samples of clock a frame
        owed += 735;
        ASSERT_EQ(mics().recordPosition(""), owed - owed % block) << "frame " << frame;
    }
    // 2048 samples: the file twice, then 48 of it again.
    for (int i = 0; i < 2048; ++i) ASSERT_FLOAT_EQ(clip->at(i), file[size_t(i % 1000)]) << i;
    std::filesystem::remove_all(dir);
}

TEST_F(MicTest, WithNoMicrophoneNothingRecordsTheTapIsSilentAndTheLogSaysSoOnce) {
    h.clearLog();
    SoundSource* src = listenTo(h);
    h.step(10);
    EXPECT_FALSE(mics().isRecording(""));
    EXPECT_EQ(mics().recordPosition(""), 0);
    EXPECT_EQ(rms(latest(*src, 1024)), 0.0f);
    EXPECT_EQ(h.logLines().size(), 1u);
    EXPECT_TRUE(h.logged("no microphone", LogLevel::Warning));
}

TEST_F(MicTest, AFailingOrVanishingDeviceStopsQuietly) {
    auto& mic = rig.add("Broken");
    mic.setFailsToOpen(true);
    h.clearLog();
    listenTo(h, "Broken");
    EXPECT_FALSE(mics().isRecording("Broken"));
    EXPECT_EQ(h.countLogged("'Broken' could not be opened", LogLevel::Warning), 1);
    EXPECT_FALSE(mics().isRecording("Nobody"));
    listenTo(h, "Nobody");
    EXPECT_TRUE(h.logged("no microphone named 'Nobody'", LogLevel::Warning));

    auto& usb = rig.add("USB");
    usb.sine(0.5f, 500);
    SoundSource* src = listenTo(h, "USB");
    h.step(5);
    EXPECT_GT(rms(latest(*src, 512)), 0.3f);
    usb.unplug();
    h.step(10);
    EXPECT_FALSE(mics().isRecording("USB"));
    EXPECT_EQ(h.countLogged("'USB' stopped delivering", LogLevel::Warning), 1);
    EXPECT_EQ(rms(latest(*src, 512)), 0.0f);  // the level falls to silence, not stuck
}

TEST_F(MicTest, ASceneChangeClosesMicrophonesNobodyListensTo) {
    rig.add("Desk");
    listenTo(h);
    ASSERT_TRUE(mics().isRecording(""));
    h.loadScene("Start");  // the listener goes with the old scene
    EXPECT_FALSE(mics().isRecording(""));
    EXPECT_FALSE(rig.get("Desk")->isOpen());
}

TEST_F(MicTest, AFrameOfRecordingAndMixingAllocatesNothing) {
    rig.add("Desk").noise(0.3f);
    SoundSource* mic = listenTo(h);
    SoundSource* music = h.world().create("Music")->add<SoundSource>();
    music->setClipName("menuMusic");
    music->setLoop(true);
    music->play();
    music->playOnce("coin");
    h.step(10);
    AudioModule& audio = audioOf(h);
    voxtest::startCountingAllocations();
    for (int i = 0; i < 10; ++i) {
        audio.frameBegin(h.engine());
        audio.frameEnd(h.engine());
    }
    EXPECT_EQ(voxtest::stopCountingAllocations(), 0);
    EXPECT_GT(rms(latest(*mic, 256)), 0.0f);
}

// The real capture path, through SDL's disk driver: a raw file of floats stands in for the
// hardware, and its samples must come out of the clip in order.
TEST(SdlCapture, SamplesOfARawInputFileArrive) {
    std::string dir = testing::makeTempFolder("vox-disk-audio");
    std::vector<float> raw(8192);
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = float(i % 1000) / 1000.0f;
    std::ofstream(dir + "/in.raw", std::ios::binary)
        .write(reinterpret_cast<const char*>(raw.data()),
               std::streamsize(raw.size() * sizeof(float)));
    const char* oldDriver = std::getenv("SDL_AUDIODRIVER");
    std::string restore = oldDriver ? oldDriver : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILEIN", (dir + "/in.raw").c_str(), 1);
    {
        testing::HarnessOptions o;
        o.systemMicrophones = true;
        testing::Harness h(o);
        Microphones& mics = audioOf(h).microphones();
        auto names = mics.deviceNames();
        ASSERT_EQ(names.size(), 1u);
        auto clip = mics.startRecording(names[0], true, 1, 44100);
        ASSERT_TRUE(mics.isRecording(names[0]));
        // The disk driver reads a block every block's worth of real time.
        for (int i = 0; i < 400 && mics.recordPosition(names[0]) < 4096; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            h.step();
        }
        int got = mics.recordPosition(names[0]);
        ASSERT_GE(got, 4096);
        for (int i = 0; i < 4096; ++i) ASSERT_FLOAT_EQ(clip->at(i), raw[size_t(i)]) << i;
    }
    if (oldDriver)
        setenv("SDL_AUDIODRIVER", restore.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILEIN");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vox
