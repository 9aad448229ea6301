// Small helpers the audio tests share: signals, levels, and a source listening to a microphone.
#pragma once

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/Microphones.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"

namespace vox::audiotest {

inline float rms(std::span<const float> s) {
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    return s.empty() ? 0.0f : float(std::sqrt(sum / double(s.size())));
}

inline std::vector<float> sine(int n, float amplitude, double hz, int rate, double phase = 0) {
    std::vector<float> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[size_t(i)] = amplitude * float(std::sin(6.283185307179586 * hz * i / rate + phase));
    return v;
}

inline AudioModule& audioOf(testing::Harness& h) {
    return *h.engine().module<AudioModule>();
}

// A source on a fresh object, playing what `device` records (the default with "").
inline SoundSource* listenTo(testing::Harness& h, const std::string& device = "", int rate = 44100,
                             int seconds = 10) {
    Object* o = h.world().create("Listener");
    auto* src = o->add<SoundSource>();
    src->setClip(audioOf(h).microphones().startRecording(device, true, seconds, rate));
    src->setLoop(true);
    src->play();
    return src;
}

inline std::vector<float> latest(const SoundSource& s, int n, int channel = 0) {
    std::vector<float> v(static_cast<size_t>(n));
    s.outputSamples(v, channel);
    return v;
}

}  // namespace vox::audiotest
