// The sounds of content/sounds.json: the shipped ones are sound, bad entries are reported
// precisely and skipped, WAV clips load from inside the content folder only.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSynth.h"
#include "engine/audio/WavFile.h"
#include "engine/testing/Harness.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace vox {
namespace {

// Exercises the path from a sound description to playable samples: SoundRecipe parses notes and
// JSON, SoundSynth renders them, and SoundBank loads a sounds file and hands out clips by name or
// by path. The tests measure the shipped sounds, feed the bank broken entries, compare clips made
// ahead with clips made on demand, and check the WAV reader that file clips rest on. Banks here
// render at the one rate below, so expected lengths in samples follow from it.
constexpr int kRate = 44100;

TEST(SoundBank, EveryShippedSoundIsMadeCleanly) {
    testing::Harness h;  // logs any error in the shipped file
    SoundBank bank(VOX_CONTENT_DIR, kRate);
    auto errors = bank.load();
    // Each load error becomes its own failure, and the test goes on to check the sounds that did
    // load.
    for (auto& e : errors) ADD_FAILURE() << e.text();
    auto names = bank.names();
    for (const char* needed :
         {"coin", "gem", "jump", "splash", "whistle", "kick", "click", "record", "menuMusic",
          "jumpMusic", "runnerMusic", "footballMusic", "skateMusic"})
        EXPECT_TRUE(bank.has(needed)) << needed;
    for (auto& name : names) {
        SCOPED_TRACE(name);
        auto clip = bank.clip(name);
        ASSERT_TRUE(clip);
        std::span<const float> s(clip->data(), size_t(clip->frames()));
        float peak = 0;
        double mean = 0;
        // The comma joins both updates into the loop body, so peak and mean are gathered in one
        // pass.
        for (float x : s) peak = std::max(peak, std::fabs(x)), mean += x;
        mean /= double(s.size());
        EXPECT_GT(audiotest::rms(s), 0.005f);  // audible
        EXPECT_LE(peak, 0.98f);                // never clipping
        EXPECT_LT(std::fabs(mean), 0.01);      // no offset to thump the speaker
        EXPECT_LT(clip->seconds(), 30.0);
    }
}

TEST(SoundBank, LoopsAreExactlyTheirLengthAndRenderTheSameEveryTime) {
    SoundRecipe r;
    ASSERT_FALSE(SoundRecipe::parse(
                     nlohmann::json::parse(R"({"loop": true, "tempo": 120, "echo": {"delay": 0.25},
        "tracks": [{"wave": "saw", "notes": "C4 E4 G4 C5:1", "release": 0.5},
                   {"wave": "drums", "notes": "k s h:0.5 h:0.5 s"}]})"),
                     "", r)
                     .failure());
    // Two separate synths get the same recipe and the same second argument, so equal output shows
    // that nothing carries over from one render to the next.
    auto a = SoundSynth(kRate).render(r, 7), b = SoundSynth(kRate).render(r, 7);
    // Both tracks add up to four beats (the drums are 1 + 1 + 0.5 + 0.5 + 1). A beat at tempo 120
    // lasts 0.5 s, so the loop is 2 s, or 88200 samples; neither the release nor the echo may
    // lengthen it.
    EXPECT_EQ(a.size(), size_t(2 * kRate));  // four beats at 120 per minute
    EXPECT_EQ(a, b);
    // The last note's release was folded onto the start rather than cut off.
    EXPECT_NE(a.front(), 0.0f);
}

TEST(SoundBank, NoteNames) {
    float hz = 0;
    ASSERT_TRUE(SoundRecipe::noteFrequency("A4", hz));
    EXPECT_FLOAT_EQ(hz, 440.0f);
    ASSERT_TRUE(SoundRecipe::noteFrequency("C#5", hz));
    // C#5 lies four semitones above A4: 440 * 2^(4/12) = 554.365. Bb3 below lies eleven under it:
    // 440 * 2^(-11/12) = 233.082.
    EXPECT_NEAR(hz, 554.365f, 0.01f);
    ASSERT_TRUE(SoundRecipe::noteFrequency("Bb3", hz));
    EXPECT_NEAR(hz, 233.082f, 0.01f);
    // In turn: a letter past G, no octave, a two-digit octave, no letter, an unknown accidental,
    // and nothing at all.
    for (const char* bad : {"H4", "A", "A10", "#4", "Ax4", ""})
        EXPECT_FALSE(SoundRecipe::noteFrequency(bad, hz)) << bad;
}

TEST(SoundBank, BadEntriesAreReportedWhereTheyAreAndTheRestStillLoads) {
    // The pointer must match exactly, while the message need only contain the given words. Length
    // limits apply to the end of the sound: a part at 59 s lasting 5 s ends at 64 s. At tempo 20 a
    // beat takes 3 s, so two notes of 64 beats take 384 s, and that error points at the whole
    // sound because the total is at fault, not one field.
    struct Case {
        const char* sound;
        const char* pointer;
        const char* message;
    } cases[] = {
        {R"({"parts": [{"wave": "sqare", "freq": 440, "length": 1}]})", "/sounds/x/parts/0/wave",
         "expected one of"},
        {R"({"parts": [{"wave": "sine", "freq": 440}]})", "/sounds/x/parts/0/length", "missing"},
        {R"({"parts": [{"wave": "sine", "freq": 90000, "length": 1}]})", "/sounds/x/parts/0/freq",
         "from 1 to 20000"},
        {R"({"parts": [{"wave": "sine", "note": "Q4", "length": 1}]})", "/sounds/x/parts/0/note",
         "note name"},
        {R"({"parts": [{"wave": "sine", "freq": 440, "length": 1, "relase": 1}]})",
         "/sounds/x/parts/0/relase", "unknown key"},
        {R"({"parts": [{"wave": "sine", "freq": 440, "at": 59, "length": 5}]})",
         "/sounds/x/parts/0/length", "longer than 60 s"},
        {R"({"tracks": [{"wave": "drums", "notes": "k x"}]})", "/sounds/x/tracks/0/notes", "'x'"},
        {R"({"tracks": [{"wave": "sine", "notes": "C4:0"}]})", "/sounds/x/tracks/0/notes",
         "number of beats"},
        {R"({"tempo": 20, "tracks": [{"wave": "sine", "notes": "C4:64 C4:64"}]})", "/sounds/x",
         "longer than 60 s"},
        {R"({"file": "../secrets.wav"})", "/sounds/x/file", "inside the content folder"},
        {R"({"gain": 0.5})", "/sounds/x", "needs"},
        {R"([1, 2])", "/sounds/x", "expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        SoundBank bank(VOX_CONTENT_DIR, kRate);
        // The entry under test is spliced in as "x" beside a valid "good", and the final braces
        // close the sounds object and the document.
        std::string text =
            std::string(
                R"({"format": 1, "sounds": {"good": {"parts": [{"wave": "noise", "length": 0.1}]},
                                                                    "x": )") +
            c.sound + "}}";
        auto errors = bank.loadText(text, "content/sounds.json");
        // This must be an ASSERT, since the lines after it read errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].pointer, c.pointer);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
        EXPECT_EQ(errors[0].file, "content/sounds.json");
        EXPECT_TRUE(bank.clip("good"));
        EXPECT_FALSE(bank.has("x"));
    }
    SoundBank bank(VOX_CONTENT_DIR, kRate);
    // rfind from position 0 tests for a prefix, which leaves the parser's own wording after it
    // free. Column 4 is the 'o': the 'n' before it could still have begun null.
    EXPECT_EQ(bank.loadText("{ nope", "content/sounds.json")
                  .at(0)
                  .message.rfind("malformed JSON at line 1, column 4", 0),
              0u);
}

TEST(SoundBank, WavClipsComeFromInsideTheContentFolderAtTheOutputRate) {
    testing::Harness h;
    namespace fs = std::filesystem;
    std::string dir = testing::makeTempFolder("vox-bank");
    fs::create_directories(dir + "/sounds");
    // 22050 samples at 22050 Hz are one second, so the converted clip must hold exactly kRate
    // frames.
    ASSERT_TRUE(WavFile::write(dir + "/sounds/low.wav", audiotest::sine(22050, 0.5f, 441, 22050), 1,
                               22050));
    std::ofstream(dir + "/sounds.json")
        << R"({"sounds": {"hum": {"file": "sounds/low.wav", "gain": 0.5}}})";
    std::ofstream(dir + "/outside.wav") << "RIFF";
    SoundBank bank(dir, kRate);
    EXPECT_TRUE(bank.load().empty());

    // Asked for by path, the file keeps its own level, an RMS of 0.5 / sqrt(2), about 0.354. The
    // "hum" entry applies its gain of 0.5, which brings the peak down to 0.25.
    auto byPath = bank.clip("sounds/low.wav");
    ASSERT_TRUE(byPath);
    EXPECT_EQ(byPath->rate(), kRate);
    EXPECT_EQ(byPath->frames(), kRate);  // every frame of the file, none lost converting
    EXPECT_NEAR(audiotest::rms({byPath->data(), size_t(byPath->frames())}), 0.5f / std::sqrt(2.0f),
                0.01f);
    auto byName = bank.clip("hum");
    ASSERT_TRUE(byName);
    EXPECT_NEAR(*std::max_element(byName->data(), byName->data() + byName->frames()), 0.25f, 0.01f);
    EXPECT_EQ(bank.clip("hum"), byName);  // made once and kept

    h.clearLog();
    EXPECT_FALSE(bank.clip("../outside.wav"));
    EXPECT_FALSE(bank.clip("/etc/passwd.wav"));
    // The repeated request fails again but adds no warning, so four refused calls leave three log
    // lines.
    EXPECT_FALSE(bank.clip("sounds/missing.wav"));
    EXPECT_FALSE(bank.clip("sounds/missing.wav"));
    EXPECT_EQ(h.logLines(LogLevel::Warning).size(), 3u);  // once per name
    fs::remove_all(dir);
}

TEST(SoundBank, SoundsMadeAheadAreTheSoundsMadeOnFirstUse) {
    testing::Harness h;
    namespace fs = std::filesystem;
    std::string dir = testing::makeTempFolder("vox-bank");
    std::ifstream shipped(std::string(VOX_CONTENT_DIR) + "/sounds.json");
    nlohmann::json doc = nlohmann::json::parse(shipped);
    // A file clip among them, and one whose file is missing: reported when it is asked for.
    ASSERT_TRUE(
        WavFile::write(dir + "/low.wav", audiotest::sine(22050, 0.5f, 441, 22050), 1, 22050));
    doc["sounds"]["hum"] = {{"file", "low.wav"}};
    doc["sounds"]["lost"] = {{"file", "lost.wav"}};
    std::ofstream(dir + "/sounds.json") << doc.dump();

    // Both banks read the same folder; one makes its sounds in advance, the other makes each when
    // the loop below asks for it.
    SoundBank ahead(dir, kRate), onUse(dir, kRate);
    ASSERT_TRUE(ahead.load().empty());
    ASSERT_TRUE(onUse.load().empty());
    ahead.prepareAll();
    // Asked for at once: the music is being made on the other thread, or not begun yet.
    auto music = ahead.clip("menuMusic");
    // isMade is checked for every name below, so the preparation has to finish first.
    ahead.waitPrepared();
    // Clearing here, before the loop asks either bank for "lost", leaves exactly the warnings
    // counted at the end.
    h.clearLog();
    for (const std::string& name : ahead.names()) {
        SCOPED_TRACE(name);
        // This holds for "lost" too: a sound counts as made once it has been tried, even though it
        // has no clip.
        EXPECT_TRUE(ahead.isMade(name));
        auto a = ahead.clip(name), b = onUse.clip(name);
        // Both banks must agree on whether a clip exists; "lost" has none in either and is skipped
        // before its samples would be read.
        ASSERT_EQ(bool(a), bool(b));
        if (!a) continue;
        EXPECT_EQ(a->frames(), b->frames());
        EXPECT_TRUE(std::equal(a->data(), a->data() + a->frames(), b->data()));
    }
    // The clip handed out while preparation was under way is still the one the bank keeps, not
    // replaced by a second rendering.
    EXPECT_EQ(ahead.clip("menuMusic"), music);
    EXPECT_FALSE(ahead.clip("lost"));
    EXPECT_EQ(h.countLogged("sound 'lost'", LogLevel::Warning), 2);  // once per bank
    fs::remove_all(dir);
}

TEST(WavFile, RoundTripsAndRefusesWhatIsNotAWav) {
    std::string dir = testing::makeTempFolder("vox-wav");
    std::vector<float> stereo = {0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f};
    ASSERT_TRUE(WavFile::write(dir + "/s.wav", stereo, 2, 48000));
    Result<WavData> w = WavFile::read(dir + "/s.wav");
    ASSERT_TRUE(w) << w.message();
    EXPECT_EQ(w->channels, 2);
    EXPECT_EQ(w->rate, 48000);
    // The comparison is exact, so the file must keep the float samples unrounded; 0.1f would not
    // survive a trip through 16-bit integers.
    EXPECT_EQ(w->samples, stereo);
    // Asking for one channel merges each stereo pair, and the second pair, 0.2 and -0.2, cancels
    // to zero.
    w = WavFile::read(dir + "/s.wav", 1);
    ASSERT_TRUE(w);
    EXPECT_NEAR(w->samples[1], 0.0f, 1e-6);  // mixed down to mono

    // Seven bytes start with the right tag but end before the four-byte size that follows it is
    // complete.
    std::vector<uint8_t> junk = {'R', 'I', 'F', 'F', 1, 2, 3};
    EXPECT_FALSE(WavFile::decode(junk));
    w = WavFile::read(dir + "/none.wav");
    EXPECT_FALSE(w);
    EXPECT_EQ(w.message(), "no such file");
    w = WavFile::read(dir);
    EXPECT_FALSE(w) << "a folder is no WAV file";
    EXPECT_EQ(w.message(), "is a folder, not a file");
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vox
