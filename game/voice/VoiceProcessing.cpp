// The calibrated voice path: suppression, level and hum detection.
#include "game/voice/VoiceProcessing.h"

#include <algorithm>

#include "engine/audio/SoundSource.h"

namespace game {

namespace {
// Every call runs one path: new samples go to raw_ as they came and, through the suppressor, to
// cleaned_. The level is then taken from raw_ and the hum score from the spectrum of cleaned_.
// listen() works out which samples are new and feed() does the rest, always ending in analyse(),
// so level, score and humming flag change together. Call it once a frame with that frame's time,
// since the hang over short gaps counts those seconds.
constexpr float kReference = 0.1f;  // the analyser's 0 dB
}  // namespace

VoiceProcessing::VoiceProcessing(int rate)
    : suppressor_(rate), binHz_(float(std::max(rate, 1)) / float(2 * kSpectrumBins)) {
    in_.reserve(vox::SampleTap::kCapacity);
    out_.reserve(vox::SampleTap::kCapacity + size_t(suppressor_.blockSize()));
    window_.assign(size_t(2) * kSpectrumBins, 0.0f);
    bins_.assign(kSpectrumBins, 0.0f);
}

void VoiceProcessing::reset() {
    suppressor_.reset();
    raw_.clear();
    cleaned_.clear();
    detector_.reset();
    started_ = false;
    readUpTo_ = 0;
    db_ = levelmath::kSilenceDb;
    // Far beyond kHangSeconds, so a reset never leaves a hum hanging on.
    sinceHum_ = 1e9;
    humming_ = false;
}

void VoiceProcessing::listen(const vox::SoundSource* source, double seconds) {
    if (!source) {
        // With no source, silence of the frame's length goes in, so old sound drains from both
        // buffers: 0.01 s at 48000 Hz is 480 zeros.
        in_.assign(size_t(std::max(0.0, seconds) * double(suppressor_.rate())), 0.0f);
        feed(in_, seconds);
        return;
    }
    const vox::SampleTap& tap = source->tap();
    const uint64_t written = tap.written();
    // The first time, and after a restarted source (its tap cleared), what the spectrum reads.
    const uint64_t window = uint64_t(2) * kSpectrumBins;
    // A counter below readUpTo_ would make the unsigned subtraction below wrap. Starting over with
    // 10000 samples written sets readUpTo_ to 10000 − 4096 = 5904.
    if (!started_ || written < readUpTo_) readUpTo_ = written > window ? written - window : 0;
    started_ = true;
    const uint64_t fresh =
        std::min<uint64_t>(written - readUpTo_, uint64_t(vox::SampleTap::kCapacity));
    readUpTo_ = written;
    in_.resize(size_t(fresh));
    tap.latest(in_, 0);
    feed(in_, seconds);
}

void VoiceProcessing::feed(std::span<const float> samples, double seconds) {
    out_.clear();
    raw_.write(samples.data(), nullptr, int(samples.size()));
    suppressor_.process(samples, out_);
    cleaned_.write(out_.data(), nullptr, int(out_.size()));
    analyse(seconds);
}

void VoiceProcessing::analyse(double seconds) {
    // The tail of window_ serves as scratch space for the level, so db_ has to be computed before
    // the cleaned samples overwrite it.
    std::span<float> level(window_.data() + window_.size() - kLevelSamples, kLevelSamples);
    raw_.latest(level, 0);
    db_ = levelmath::decibels(levelmath::rootMeanSquare(level), kReference);
    cleaned_.latest(window_, 0);
    spectrum_.compute(window_, bins_, vox::SpectrumWindow::Hann);
    detector_.update(bins_, binHz_, seconds);
    // talkFromDb_ starts at 1e9, a level no sound reaches, so this branch stays off until
    // setTalkFromDb() lowers it.
    const bool talking = db_ >= talkFromDb_ && detector_.tonality() >= toneThreshold_;
    if (detector_.score() >= toneThreshold_ || talking) {
        sinceHum_ = 0;
    } else {
        sinceHum_ += seconds;
    }
    humming_ = sinceHum_ <= kHangSeconds;
}

}  // namespace game
