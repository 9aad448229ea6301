// The calibration's listening steps fed made-up levels, and the thresholds a calibration gives.
#include "game/voice/CalibrationSession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "game/voice/VoiceCalibration.h"

namespace {

using game::CalibrationSession;
using game::VoiceCalibration;
using Step = CalibrationSession::Step;

constexpr double kFrame = 1.0 / 60;

// Feeds `db` for `seconds` of 60 fps frames.
void hold(CalibrationSession& s, float db, double seconds) {
    for (int i = 0; i < int(std::round(seconds * 60)); ++i) s.feed(db, kFrame);
}

TEST(CalibrationSession, MeasuresTheRoomTheHumAndTheShout) {
    CalibrationSession s;
    s.feed(-20, kFrame);  // nothing is heard before the start
    EXPECT_EQ(s.step(), Step::Idle);
    s.begin();
    // The room flickers between −47 and −44 dB; a quiet frame now and then (the first block
    // of a fresh microphone) does not pull it down.
    for (int i = 0; i < 120; ++i) s.feed(i % 40 == 0 ? -160.0f : i % 2 ? -47.0f : -44.0f, kFrame);
    ASSERT_EQ(s.step(), Step::Hum);
    EXPECT_FLOAT_EQ(*s.noiseDb(), -44);
    // A late start and a breath in the middle: only the humming counts.
    hold(s, -45, 1.0);
    hold(s, -26, 0.8);
    hold(s, -45, 0.3);
    EXPECT_EQ(s.step(), Step::Hum);
    hold(s, -24, 0.8);
    ASSERT_EQ(s.step(), Step::Shout);
    EXPECT_NEAR(*s.humDb(), -25, 1.0);
    // A louder hum is not yet a shout; the shout is over when the voice falls back.
    hold(s, -21, 1.0);
    EXPECT_EQ(s.step(), Step::Shout);
    hold(s, 1, 0.4);
    EXPECT_EQ(s.step(), Step::Shout);
    s.feed(-30, kFrame);
    ASSERT_EQ(s.step(), Step::Done);
    EXPECT_FLOAT_EQ(*s.shoutDb(), 1);
    const auto r = s.result();
    ASSERT_TRUE(r);
    EXPECT_FLOAT_EQ(r->noiseDb, -44);
    EXPECT_EQ(s.progress(), 1);
}

TEST(CalibrationSession, AHeldShoutEndsAfterASecond) {
    CalibrationSession s;
    s.begin();
    hold(s, -45, 2.0);
    hold(s, -25, 1.5);
    ASSERT_EQ(s.step(), Step::Shout);
    hold(s, 0, 0.99);
    EXPECT_EQ(s.step(), Step::Shout);
    hold(s, 0, 0.05);
    EXPECT_EQ(s.step(), Step::Done);
}

TEST(CalibrationSession, AStepThatHearsNothingItWantsGivesUpAndSaysWhich) {
    struct Case {
        const char* name;
        float hum, shout;
        CalibrationSession::Problem problem;
    } cases[] = {{"hum as quiet as the room", -42, 0, CalibrationSession::Problem::NoHum},
                 {"shout no louder than the hum", -25, -21, CalibrationSession::Problem::NoShout}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalibrationSession s;
        s.begin();
        hold(s, -45, 2.0);
        // The hum for as long as it takes, then the shout as long as it takes.
        hold(s, c.hum,
             c.problem == CalibrationSession::Problem::NoHum
                 ? CalibrationSession::kStepTimeout + 0.1
                 : 1.5);
        hold(s, c.shout, CalibrationSession::kStepTimeout + 0.1);
        EXPECT_EQ(s.step(), Step::Failed);
        EXPECT_EQ(s.problem(), c.problem);
        EXPECT_FALSE(s.result());
        s.begin();  // and it starts over cleanly
        EXPECT_EQ(s.step(), Step::Noise);
        EXPECT_FALSE(s.noiseDb());
        EXPECT_EQ(s.problem(), CalibrationSession::Problem::None);
    }
}

// Feeds `db` with the detector's `score` for `seconds` of 60 fps frames.
void hold(CalibrationSession& s, float db, float score, double seconds) {
    for (int i = 0; i < int(std::round(seconds * 60)); ++i) s.feed(db, score, kFrame);
}

TEST(CalibrationSession, WithTheDetectorAHumAFewDecibelsOverTheRoomCounts) {
    struct Case {
        const char* name;
        float roomScore, humDb, humScore;
        bool saves;
    } cases[] = {{"a hum 3 dB over talk, told apart", 0.1f, -42, 0.9f, true},
                 {"as loud, but no more hum-like than the room", 0.6f, -42, 0.65f, false},
                 {"hum-like, but only 1 dB over the room", 0.1f, -44, 0.9f, false},
                 {"6 dB over, whatever the detector says", 0.6f, -39, 0.6f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CalibrationSession s;
        s.begin();
        hold(s, -45, c.roomScore, 2.0);
        ASSERT_EQ(s.step(), Step::Hum);
        EXPECT_FLOAT_EQ(*s.roomTone(), c.roomScore);
        hold(s, c.humDb, c.humScore, 2.0);
        hold(s, 0, 0, 0.4);
        hold(s, -45, c.roomScore, 0.1);
        const auto r = s.result();
        EXPECT_EQ(r.has_value(), c.saves);
        if (!r) continue;
        EXPECT_TRUE(r->tonal());
        EXPECT_FLOAT_EQ(*r->humTone, c.humScore);
        EXPECT_FLOAT_EQ(r->toneThreshold(), std::max(0.4f, (c.roomScore + c.humScore) / 2));
    }
}

TEST(CalibrationSession, ARoomTooLoudForAnySettingIsSaidSo) {
    // A roar: no hum or shout over it would fit.
    CalibrationSession s;
    s.begin();
    hold(s, -2, 0.1f, 2.0);
    EXPECT_EQ(s.step(), Step::Failed);
    EXPECT_EQ(s.problem(), CalibrationSession::Problem::RoomTooLoud);
    // A voice heard over the room all along that the detector never tells from it.
    s.begin();
    hold(s, -30, 0.5f, 2.0);
    hold(s, -27, 0.55f, CalibrationSession::kStepTimeout);
    EXPECT_EQ(s.problem(), CalibrationSession::Problem::RoomTooLoud);
    // Nothing over the room at all is a missing hum, not a loud room.
    s.begin();
    hold(s, -30, 0.5f, 2.0);
    hold(s, -30, 0.5f, CalibrationSession::kStepTimeout);
    EXPECT_EQ(s.problem(), CalibrationSession::Problem::NoHum);
}

TEST(CalibrationSession, DigitalSilenceIsNoSignalAndIsRefused) {
    // Not a number is heard as silence, and a room of digital silence (the analyser's floor) is
    // a microphone that gives nothing: nothing to calibrate, and nothing to save.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float room : {nan, VoiceCalibration::kLowestDb}) {
        CalibrationSession s;
        s.begin();
        hold(s, room, 2.0);
        ASSERT_EQ(s.step(), Step::Failed) << room;
        EXPECT_EQ(s.problem(), CalibrationSession::Problem::NoSignal);
        EXPECT_EQ(*s.noiseDb(), VoiceCalibration::kLowestDb);
        EXPECT_FALSE(s.result());
    }
    // A very quiet room that is still a room goes on to the hum.
    CalibrationSession quiet;
    quiet.begin();
    hold(quiet, -120, 2.0);
    EXPECT_EQ(quiet.step(), Step::Hum);
}

TEST(VoiceCalibration, ThresholdsSitBetweenTheLevelsAndMoveWithThem) {
    struct Case {
        VoiceCalibration cal;
        float walk, jump, ceiling;
    } cases[] = {
        {{-45, -25, 0}, -35, -13, 10},
        {{-65, -45, -20}, -55, -33, -10},  // the same 20 dB quieter
        {{-160, -30, -5}, -45, -18, 5},    // a room of digital silence: 15 dB under the hum
        {{-40, -30, 20}, -35, -15, 30},    // a shout far over the hum: 15 dB over it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cal.humDb);
        ASSERT_TRUE(c.cal.usable());
        EXPECT_FLOAT_EQ(c.cal.walkFloorDb(), c.walk);
        EXPECT_FLOAT_EQ(c.cal.jumpDb(), c.jump);
        EXPECT_FLOAT_EQ(c.cal.walkCeilingDb(), c.ceiling);
    }
}

TEST(VoiceCalibration, IsStoredUnderItsOwnKeysAndNonsenseReadsAsNone) {
    vox::testing::Harness h;
    EXPECT_FALSE(VoiceCalibration::load(h.engine()));
    VoiceCalibration{-45, -25, 0}.save(h.engine());
    EXPECT_EQ(vox::progressStore(h.engine()).readFloat("calNoiseDb", 1), -45);
    EXPECT_EQ(vox::progressStore(h.engine()).readFloat("calHumDb", 1), -25);
    EXPECT_EQ(vox::progressStore(h.engine()).readFloat("calShoutDb", 1), 0);
    h.restart();
    ASSERT_TRUE(VoiceCalibration::load(h.engine()));
    EXPECT_EQ(VoiceCalibration::load(h.engine())->humDb, -25);

    vox::ProgressStore& store = vox::progressStore(h.engine());
    const float nonsense[][3] = {{-45, -43, 0},    // a hum the room drowns
                                 {-45, -25, -22},  // a shout no louder than the hum
                                 {-45, std::numeric_limits<float>::quiet_NaN(), 0},
                                 {-45, -25, 90}};
    for (const auto& n : nonsense) {
        store.writeFloat("calNoiseDb", n[0]);
        store.writeFloat("calHumDb", n[1]);
        store.writeFloat("calShoutDb", n[2]);
        EXPECT_FALSE(VoiceCalibration::load(h.engine())) << n[0] << " " << n[1] << " " << n[2];
    }
    EXPECT_TRUE(h.logged("does not hold together", vox::LogLevel::Warning));
}

TEST(VoiceCalibration, TheDetectorsScoresAreKeptAndACalibrationWithoutThemPlaysOnLevels) {
    vox::testing::Harness h;
    // Only 3 dB between the room and the hum: it holds together because the detector tells them
    // apart, and walking starts 6 dB under the hum, not halfway.
    VoiceCalibration tonal{-28, -25, 0, 0.2f, 0.9f};
    ASSERT_TRUE(tonal.usable());
    EXPECT_FLOAT_EQ(tonal.walkFloorDb(), -31);
    EXPECT_FLOAT_EQ(tonal.toneThreshold(), 0.55f);
    tonal.save(h.engine());
    h.restart();
    auto loaded = VoiceCalibration::load(h.engine());
    ASSERT_TRUE(loaded && loaded->tonal());
    EXPECT_FLOAT_EQ(*loaded->roomTone, 0.2f);
    EXPECT_FLOAT_EQ(*loaded->humTone, 0.9f);

    // Kept before the game had the detector: levels only, and the old rules.
    vox::ProgressStore& store = vox::progressStore(h.engine());
    VoiceCalibration{-45, -25, 0}.save(h.engine());
    loaded = VoiceCalibration::load(h.engine());
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->tonal());
    EXPECT_FLOAT_EQ(loaded->walkFloorDb(), -35);
    // The same 3 dB without scores, or with scores that do not separate, is no calibration.
    EXPECT_FALSE((VoiceCalibration{-28, -25, 0}.usable()));
    EXPECT_FALSE((VoiceCalibration{-28, -25, 0, 0.6f, 0.7f}.usable()));
    // A score out of its range is nonsense too.
    store.writeFloat("calNoiseDb", -28);
    store.writeFloat("calHumDb", -25);
    store.writeFloat("calRoomTone", 0.2f);
    store.writeFloat("calHumTone", 7);
    EXPECT_FALSE(VoiceCalibration::load(h.engine()));
}

}  // namespace
