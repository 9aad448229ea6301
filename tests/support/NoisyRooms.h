// Rooms where players often are, recorded at test time: people talking nearby (four Russian
// voices of espeak-ng mixed as a café's babble), a fan or traffic (pink noise), a television
// (one voice over chords and a bass line); and what a player does in them: a held hum with its
// harmonics, a shout, and plain talk. Levels are on the game's scale (decibels of RMS against
// 0.1). Speech comes from espeak-ng, made once per test program into a folder of its own.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"
#include "engine/testing/Harness.h"

namespace voxtest::rooms {

inline constexpr int kRate = 44100;
using Samples = std::vector<float>;

enum class Room { Babble, Pink, Television };

inline const char* nameOf(Room r) {
    switch (r) {
        case Room::Babble:
            return "babble";
        case Room::Pink:
            return "pink noise";
        case Room::Television:
            return "television";
    }
    return "?";
}

inline float rmsOf(const Samples& s) {
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    return s.empty() ? 0.0f : float(std::sqrt(sum / double(s.size())));
}

// Scales the whole stretch to the RMS of `db` on the game's scale.
inline Samples& atLevel(Samples& s, float db) {
    const float have = rmsOf(s);
    const float want = 0.1f * std::pow(10.0f, db / 20);
    if (have > 0)
        for (float& x : s) x *= want / have;
    return s;
}

inline Samples looped(const Samples& s, size_t n, size_t offset = 0) {
    Samples out(n, 0.0f);
    if (s.empty()) return out;
    for (size_t i = 0; i < n; ++i) out[i] = s[(i + offset) % s.size()];
    return out;
}

// espeak-ng's speech of `text`, at the game's rate; empty when espeak-ng is missing.
inline Samples speech(const std::string& text, const std::string& voice, int pitch, int speed) {
    static std::map<std::string, Samples> made;
    static const std::string folder = vox::testing::makeTempFolder("voxarcade-voices");
    const std::string key =
        voice + "|" + std::to_string(pitch) + "|" + std::to_string(speed) + "|" + text;
    if (auto it = made.find(key); it != made.end()) return it->second;
    const std::string path = folder + "/" + std::to_string(made.size()) + ".wav";
    const std::string command = "espeak-ng -v " + voice + " -p " + std::to_string(pitch) + " -s " +
                                std::to_string(speed) + " -w '" + path + "' '" + text +
                                "' >/dev/null 2>&1";
    Samples s;
    if (std::system(command.c_str()) == 0)
        if (vox::Result<vox::WavData> wav = vox::WavFile::read(path, 1, kRate))
            s = std::move(wav->samples);
    return made[key] = s;
}

inline Samples babble(size_t n) {
    const Samples voices[] = {
        speech("Сегодня мы долго гуляли по парку, а потом пили чай в маленьком кафе у реки.", "ru",
               35, 165),
        speech("Ты видел вчерашний матч? Наши играли отлично, особенно во втором тайме.", "ru+f3",
               70, 150),
        speech("Мне нужно купить хлеба, молока и сыра, а ещё зайти на почту за посылкой.", "ru", 20,
               175),
        speech("Погода странная: утром солнце, днём дождь, а вечером опять тепло и тихо.", "ru+f2",
               60, 155),
    };
    Samples out(n, 0.0f);
    size_t offset = 0;
    for (const Samples& v : voices) {
        Samples l = looped(v, n, offset);
        for (size_t i = 0; i < n; ++i) out[i] += l[i];
        offset += kRate * 7 / 10;
    }
    return out;
}

// Pink noise (Paul Kellet's filter over white noise).
inline Samples pink(size_t n, unsigned seed = 11) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> white(-1, 1);
    Samples out(n);
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
    for (size_t i = 0; i < n; ++i) {
        const float w = white(random);
        b0 = 0.99886f * b0 + w * 0.0555179f;
        b1 = 0.99332f * b1 + w * 0.0750759f;
        b2 = 0.96900f * b2 + w * 0.1538520f;
        b3 = 0.86650f * b3 + w * 0.3104856f;
        b4 = 0.55000f * b4 - w * 0.5329522f;
        b5 = -0.7616f * b5 - w * 0.0168980f;
        out[i] = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362f;
        b6 = w * 0.115926f;
    }
    return out;
}

// A television: a presenter's voice over music (chords of plucked notes and a bass line that
// change every 0.6 s).
inline Samples television(size_t n) {
    static const float chords[4][3] = {{261.6f, 329.6f, 392.0f},
                                       {220.0f, 261.6f, 329.6f},
                                       {174.6f, 220.0f, 261.6f},
                                       {196.0f, 246.9f, 293.7f}};
    Samples music(n, 0.0f);
    const size_t beat = kRate * 6 / 10;
    for (size_t i = 0; i < n; ++i) {
        const size_t chord = (i / beat) % 4;
        const double t = double(i % beat) / kRate;
        const double tt = double(i) / kRate;
        const double decay = std::exp(-3.0 * t);
        double v = 0;
        for (float hz : chords[chord])
            for (int k = 1; k <= 4; ++k)
                v += decay / k * std::sin(2 * std::numbers::pi * hz * k * tt);
        v += 1.5 * std::exp(-6.0 * t) * std::sin(2 * std::numbers::pi * chords[chord][0] / 4 * tt);
        music[i] = float(v);
    }
    atLevel(music, -20);
    Samples voice =
        looped(speech("Добрый вечер. В эфире новости. Сегодня в городе прошёл большой праздник, "
                      "на площади играл оркестр.",
                      "ru", 45, 160),
               n);
    atLevel(voice, -20);
    for (size_t i = 0; i < n; ++i) music[i] += voice[i];
    return music;
}

inline Samples room(Room r, size_t n) {
    switch (r) {
        case Room::Babble:
            return babble(n);
        case Room::Pink:
            return pink(n);
        case Room::Television:
            return television(n);
    }
    return Samples(n, 0.0f);
}

// A held voiced tone: a fundamental with its harmonics, a slow vibrato and soft edges. A hum
// is `hz` 200 Hz; a shout 500 Hz.
inline Samples tone(size_t n, float hz, unsigned seed = 3) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> jitter(-1, 1);
    Samples out(n);
    double phase = 0;
    const double fade = 0.02 * kRate;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        phase +=
            2 * std::numbers::pi * hz * (1 + 0.01 * std::sin(2 * std::numbers::pi * 5 * t)) / kRate;
        double v = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.3 * std::sin(3 * phase) +
                   0.15 * std::sin(4 * phase);
        v += 0.02 * jitter(random);
        const double edge = std::min({1.0, double(i) / fade, double(n - i) / fade});
        out[i] = float(v * edge);
    }
    return out;
}

// The player talking: plain speech, not a hum.
inline Samples talk(size_t n) {
    return looped(
        speech("Привет! Я иду вперёд, иду, иду и пою песенку, а потом снова иду.", "ru", 50, 160),
        n);
}

// One stretch of a recording: the room alone (`voice` empty) or a voice over it.
struct Stretch {
    double seconds = 1;
    Samples voice;  // at its level already
};

inline Samples sound(size_t n, float hz, float db) {
    Samples s = tone(n, hz);
    return atLevel(s, db);
}

inline size_t samplesOf(double seconds) {
    return size_t(seconds * kRate);
}

// The room at `roomDb` under the stretches, one after the other, everything `quieter` dB
// down; written as a WAV file for the file microphone. False when it could not be written.
inline bool writeRecording(const std::string& path, Room r, float roomDb,
                           const std::vector<Stretch>& stretches, float quieter = 0) {
    size_t total = 0;
    for (const Stretch& s : stretches) total += samplesOf(s.seconds);
    Samples mix = room(r, total);
    atLevel(mix, roomDb);
    size_t at = 0;
    for (const Stretch& s : stretches) {
        const size_t n = samplesOf(s.seconds);
        for (size_t i = 0; i < n && i < s.voice.size(); ++i) mix[at + i] += s.voice[i];
        at += n;
    }
    const float gain = std::pow(10.0f, -quieter / 20);
    for (float& x : mix) x = std::clamp(x * gain, -1.0f, 1.0f);
    return vox::WavFile::write(path, mix, 1, kRate).ok();
}

}  // namespace voxtest::rooms
