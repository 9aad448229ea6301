// Voices recorded at test time: a room's white noise at a level on the game's scale (decibels
// of RMS against 0.1), with hums and shouts over it, written as a WAV file that the file
// microphone plays the way a real one delivers.
#pragma once

#include <cmath>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/WavWriter.h"

namespace voxtest {

// A stretch of the recording: the room alone, or a tone of `toneDb` over it.
struct Sound {
    double seconds = 1;
    std::optional<float> toneDb;
    float hz = 220;
};

// The RMS a level on the game's scale stands for.
inline float rmsOf(float db) {
    return 0.1f * std::pow(10.0f, db / 20);
}

// Writes the sounds one after the other over the room's noise; false when the file could not be
// written.
inline bool writeRoomRecording(const std::string& path, float noiseDb,
                               const std::vector<Sound>& sounds, int rate = 44100) {
    vox::WavWriter wav;
    if (!wav.open(path, 1, rate)) return false;
    std::mt19937 random(7);
    // Uniform noise from −a to a has an RMS of a / √3.
    std::uniform_real_distribution<float> noise(-1, 1);
    const float noiseAmp = rmsOf(noiseDb) * std::numbers::sqrt3_v<float>;
    std::vector<float> block;
    int64_t at = 0;
    for (const Sound& s : sounds) {
        const int64_t n = int64_t(s.seconds * rate);
        const float toneAmp = s.toneDb ? rmsOf(*s.toneDb) * std::numbers::sqrt2_v<float> : 0;
        block.resize(size_t(n));
        for (int64_t i = 0; i < n; ++i) {
            const double t = double(at + i) / rate;
            block[size_t(i)] = noiseAmp * noise(random) +
                               toneAmp * float(std::sin(2 * std::numbers::pi * s.hz * t));
        }
        wav.append(block);
        at += n;
    }
    wav.close();
    return true;
}

}  // namespace voxtest
