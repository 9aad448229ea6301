// The voice analyser's frame: level, decibels and pitch from the source's tap.
#include "game/voice/AudioVisualizer.h"

#include <algorithm>

#include "engine/audio/AudioModule.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Instance.h"

namespace game {

vox::Ref<AudioVisualizer> AudioVisualizer::_instance;

void AudioVisualizer::visitFields(vox::FieldVisitor& v) {
    int window = int(fftWindow);
    v.field("fftWindow", window, vox::FieldRange{0, vox::kSpectrumWindowKinds - 1});
    fftWindow = vox::SpectrumWindow(window);
    // The spectrum reads twice as many samples as it has bins, and the tap holds 16384.
    v.field("qSamples", qSamples, vox::FieldRange{1, 8192});
    v.field("refValue", refValue, vox::FieldRange{1e-9, 1e9});
    v.field("threshold", threshold);
    v.field("micGraphicUI", micGraphicUI);
    v.field("rmsValue", rmsValue);
    v.field("dbValue", dbValue);
    v.field("pitchValue", pitchValue);
}

void AudioVisualizer::onCreate() {
    vox::takeInstance(_instance, this);
}

void AudioVisualizer::onStart() {
    source_ = object().get<vox::SoundSource>();
    samples_.assign(size_t(std::max(qSamples, 1)), 0.0f);
    spectrum_.assign(samples_.size(), 0.0f);
    fSample = float(vox::AudioModule::outputRate(engine()));
}

void AudioVisualizer::onEarlyFrame() {
    // Before any physics step of the frame: the jumper acts on the samples this frame brought.
    AnalyzeSound();
}

void AudioVisualizer::onFrame() {
    // The image clamps to 0 … 1 itself.
    if (vox::Image* meter = micGraphicUI.get()) meter->setFillAmount(dbValue / -100.0f);
}

void AudioVisualizer::AnalyzeSound() {
    // Only a change of qSamples while playing costs an allocation; every other frame reuses.
    const size_t n = size_t(std::max(qSamples, 1));
    if (samples_.size() != n) {
        samples_.assign(n, 0.0f);
        spectrum_.assign(n, 0.0f);
    }
    if (!source_) source_ = object().get<vox::SoundSource>();
    vox::SoundSource* source = source_.get();

    // Without a source there is nothing to hear: silence, −160 dB, no pitch.
    if (source) {
        source->outputSamples(samples_, 0);
    } else {
        std::fill(samples_.begin(), samples_.end(), 0.0f);
    }
    rmsValue = levelmath::rootMeanSquare(samples_);
    dbValue = levelmath::decibels(rmsValue, refValue);

    if (source) {
        source->spectrum(spectrum_, 0, fftWindow);
    } else {
        std::fill(spectrum_.begin(), spectrum_.end(), 0.0f);
    }
    const int maxN = levelmath::strongestBin(spectrum_, threshold);
    const float freqN = levelmath::refineBin(spectrum_, maxN);
    pitchValue = freqN * (fSample / 2) / float(n);
}

}  // namespace game
