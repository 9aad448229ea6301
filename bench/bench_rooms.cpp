// The calibrated voice in noisy rooms. For babble, pink noise and a television 12 dB and 6 dB
// under a 200 Hz hum, the calibration's three steps are measured on a recording through the
// voice processing (noise suppression and the hum detector) at 60 frames a second; then, on a
// fresh processing as a new scene starts it, a second recording of the same room is played: the
// share of frames that walk on the room alone, on the hum and on the player's talk, and whether
// the shout jumps. Then the processing's cost per frame of 1/60 s, on one core.
//
//   bench_rooms                   the table, then the timing
//   bench_rooms --quieter=20      the same with a microphone 20 dB quieter
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/voice/CalibrationSession.h"
#include "game/voice/VoiceCalibration.h"
#include "game/voice/VoiceProcessing.h"
#include "tests/support/NoisyRooms.h"

namespace {

using namespace voxtest::rooms;
using game::CalibrationSession;
using game::VoiceCalibration;
using game::VoiceProcessing;

constexpr float kHumDb = -17;  // RMS 0.014
constexpr float kShoutDb = 0;
constexpr float kTalkDb = -14;
constexpr int kFrame = kRate / 60;
constexpr double kSeconds = 1.0 / 60;

Samples mixed(Room r, float roomDb, const std::vector<Stretch>& stretches, float quieter) {
    size_t total = 0;
    for (const Stretch& s : stretches) total += samplesOf(s.seconds);
    Samples mix = room(r, total);
    atLevel(mix, roomDb);
    size_t at = 0;
    for (const Stretch& s : stretches) {
        for (size_t i = 0; i < samplesOf(s.seconds) && i < s.voice.size(); ++i)
            mix[at + i] += s.voice[i];
        at += samplesOf(s.seconds);
    }
    const float gain = std::pow(10.0f, -quieter / 20);
    for (float& x : mix) x *= gain;
    return mix;
}

struct Shares {
    bool saved = false;
    VoiceCalibration cal;
    double room = 0, hum = 0, talk = 0;
    bool shoutJumps = false;
};

Shares measure(Room r, float under, float quieter) {
    Shares out;
    const float roomDb = kHumDb - under;
    Samples calib = mixed(r, roomDb,
                          {{2.5, {}},
                           {2.5, sound(samplesOf(2.5), 200, kHumDb)},
                           {0.5, {}},
                           {0.4, sound(samplesOf(0.4), 500, kShoutDb)},
                           {1.0, {}}},
                          quieter);
    VoiceProcessing p(kRate);
    CalibrationSession s;
    s.begin();
    for (size_t at = 0; at + kFrame <= calib.size() && s.listening(); at += kFrame) {
        p.feed(std::span<const float>(calib).subspan(at, kFrame), kSeconds);
        s.feed(p.db(), p.humScore(), kSeconds);
    }
    std::optional<VoiceCalibration> cal = s.result();
    if (!cal) return out;
    out.saved = true;
    out.cal = *cal;

    Samples talk = looped(voxtest::rooms::talk(samplesOf(4)), samplesOf(4));
    atLevel(talk, kTalkDb);
    // 1.5 s as the scene starts (the character is not alive yet), then the room for 4 s, a hum
    // held for 8 s, the room, talk for 4 s, the room and a shout.
    const std::vector<Stretch> play = {
        {1.5, {}},   {4.0, {}}, {8.0, sound(samplesOf(8), 200, kHumDb)},     {2.0, {}},
        {4.0, talk}, {2.0, {}}, {0.4, sound(samplesOf(0.4), 500, kShoutDb)}, {0.6, {}}};
    Samples rec = mixed(r, roomDb, play, quieter);
    VoiceProcessing q(kRate);
    q.setToneThreshold(cal->toneThreshold());
    q.setTalkFromDb(cal->talkFromDb());
    const float floor = cal->walkFloorDb(), ceiling = cal->walkCeilingDb(), jump = cal->jumpDb();
    int counts[8] = {}, walks[8] = {};
    size_t at = 0;
    int stretch = 0;
    size_t end = samplesOf(play[0].seconds);
    for (; at + kFrame <= rec.size(); at += kFrame) {
        while (at >= end && stretch + 1 < int(play.size()))
            end += samplesOf(play[++stretch].seconds);
        q.feed(std::span<const float>(rec).subspan(at, kFrame), kSeconds);
        const bool walk = q.humming() && q.db() >= floor && q.db() <= ceiling;
        ++counts[stretch];
        walks[stretch] += walk;
        if (stretch == 6 && q.db() >= jump) out.shoutJumps = true;
    }
    out.room =
        double(walks[1] + walks[3] + walks[5]) / std::max(1, counts[1] + counts[3] + counts[5]);
    out.hum = double(walks[2]) / std::max(1, counts[2]);
    out.talk = double(walks[4]) / std::max(1, counts[4]);
    return out;
}

void printTable(float quieter) {
    std::printf(
        "Rooms under a hum at %.0f dB (a microphone %.0f dB quieter): share of frames that "
        "walk\n",
        kHumDb, quieter);
    std::printf("%-11s %5s  %-6s %7s %7s %7s %6s  %s\n", "room", "under", "calib", "room", "hum",
                "talk", "shout", "room / hum / shout dB, tone room / hum");
    for (Room r : {Room::Babble, Room::Pink, Room::Television})
        for (float under : {12.0f, 6.0f}) {
            const Shares s = measure(r, under, quieter);
            if (!s.saved) {
                std::printf("%-11s %5.0f  %-6s\n", nameOf(r), under, "refuses");
                continue;
            }
            std::printf(
                "%-11s %5.0f  %-6s %6.1f%% %6.1f%% %6.1f%% %6s  %.1f / %.1f / %.1f, %.2f / %.2f\n",
                nameOf(r), under, "saves", 100 * s.room, 100 * s.hum, 100 * s.talk,
                s.shoutJumps ? "jumps" : "-", s.cal.noiseDb, s.cal.humDb, s.cal.shoutDb,
                s.cal.roomTone.value_or(-1), s.cal.humTone.value_or(-1));
        }
    std::fflush(stdout);
}

// One frame of processing: suppression of 735 samples, the level, the spectrum and the detector.
void BM_ProcessingPerFrame(benchmark::State& state) {
    Samples rec = room(Room::Television, samplesOf(10));
    atLevel(rec, kHumDb - 6);
    Samples hum = sound(rec.size(), 200, kHumDb);
    for (size_t i = rec.size() / 2; i < rec.size(); ++i) rec[i] += hum[i];
    VoiceProcessing p(kRate);
    size_t at = 0;
    for (auto _ : state) {
        if (at + kFrame > rec.size()) at = 0;
        p.feed(std::span<const float>(rec).subspan(at, kFrame), kSeconds);
        benchmark::DoNotOptimize(p.humming());
        at += kFrame;
    }
}
BENCHMARK(BM_ProcessingPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    float quieter = 0;
    bool tableOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--quieter=", 10) == 0)
            quieter = std::strtof(argv[i] + 10, nullptr);
        if (std::strcmp(argv[i], "--table") == 0) tableOnly = true;
    }
    printTable(quieter);
    if (tableOnly) return 0;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
