// Sound sources: playback state, the tap, and following a microphone recording.
#include "engine/audio/SoundSource.h"

#include <algorithm>

#include "engine/audio/AudioModule.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/Spectrum.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/runtime/Engine.h"

namespace vox {

SoundSource::SoundSource(Engine& engine) : audio_(engine.module<AudioModule>()) {
    once_.reserve(kMaxOnceVoices);
    if (audio_) {
        mixer_ = &audio_->mixer();
        mixer_->add(this);
    }
}

SoundSource::~SoundSource() {
    if (mixer_) mixer_->remove(this);
}

void SoundSource::visitFields(FieldVisitor& v) {
    v.field("clip", clipName_);
    v.field("volume", volume_, FieldRange{0, 1});
    v.field("loop", loop_);
    v.field("playOnStart", playOnStart_);
    appliedVolume_ = volume_;
}

void SoundSource::onStart() {
    if (playOnStart_) play();
}

void SoundSource::onDisable() {
    stop();
}

const std::shared_ptr<const SoundClip>& SoundSource::clip() {
    if (clipName_ != resolvedName_) {
        resolvedName_ = clipName_;
        clip_ = clipName_.empty() || !audio_ ? nullptr : audio_->sounds().clip(clipName_);
    }
    return clip_;
}

void SoundSource::setClip(std::shared_ptr<const SoundClip> clip) {
    clipName_ = resolvedName_ = clip ? clip->name() : std::string();
    clip_ = std::move(clip);
}

void SoundSource::setVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
}

void SoundSource::setLoop(bool on) {
    loop_ = on;
    main_.setLoop(on);
}

void SoundSource::play() {
    // A source on a hidden object, or a disabled one, stays silent.
    if (!isActiveAndEnabled()) return;
    const auto& c = clip();
    if (!c) {
        main_ = Voice();
        return;
    }
    if (!playing()) appliedVolume_ = volume_;  // a ramp only smooths changes while sounding
    main_ = Voice(c, 1.0f, loop_);
    // A microphone clip is heard from the record head on: the least lag there can be.
    if (const SoundClip::Live* live = c->live()) livePos_ = double(live->written);
}

void SoundSource::playOnce(std::shared_ptr<const SoundClip> clip, float scale) {
    if (!clip || !isActiveAndEnabled()) return;
    if (!playing()) appliedVolume_ = volume_;
    if (int(once_.size()) >= kMaxOnceVoices) once_.erase(once_.begin());
    once_.emplace_back(std::move(clip), std::clamp(scale, 0.0f, 1.0f), false);
}

void SoundSource::playOnce(const std::string& clipName) {
    // A designer field left empty is simply no sound.
    if (clipName.empty()) return;
    if (audio_) playOnce(audio_->sounds().clip(clipName));
}

void SoundSource::stop() {
    main_.stop();
    once_.clear();
}

bool SoundSource::playing() const {
    return main_.playing() || !once_.empty();
}

void SoundSource::outputSamples(std::span<float> out, int channel) const {
    tap_.latest(out, channel);
}

void SoundSource::spectrum(std::span<float> out, int channel, SpectrumWindow window) const {
    if (audio_)
        audio_->spectrum().compute(tap_, channel, out, window);
    else
        std::fill(out.begin(), out.end(), 0.0f);  // no audio, nothing ever played
}

bool SoundSource::followsMicrophone() const {
    return main_.playing() && main_.clip() && main_.clip()->fromMicrophone();
}

void SoundSource::render(float* scratchL, float* scratchR, float* busL, float* busR, int n,
                         int outRate) {
    const bool live = followsMicrophone();
    if ((live || !main_.playing()) && once_.empty()) {
        appliedVolume_ = volume_;
        if (!live) tap_.writeSilence(n);
        return;
    }
    std::fill_n(scratchL, n, 0.0f);
    std::fill_n(scratchR, n, 0.0f);
    if (!live) main_.renderAdd(scratchL, scratchR, n, 1.0f, outRate);
    for (auto& v : once_) v.renderAdd(scratchL, scratchR, n, 1.0f, outRate);
    std::erase_if(once_, [](const Voice& v) { return !v.playing(); });

    // Volume changes ramp over the frame instead of jumping, so a mute does not click.
    const float v0 = appliedVolume_, dv = (volume_ - appliedVolume_) / float(n);
    for (int i = 0; i < n; ++i) {
        const float g = v0 + dv * float(i + 1);
        scratchL[i] *= g;
        scratchR[i] *= g;
    }
    appliedVolume_ = volume_;
    // The tap of a source that follows a microphone is fed by the recording alone.
    if (!live) tap_.write(scratchL, scratchR, n);
    for (int i = 0; i < n; ++i) {
        busL[i] += scratchL[i];
        busR[i] += scratchR[i];
    }
}

void SoundSource::followRecording(float* scratch, int capacity, int n, int outRate) {
    if (!followsMicrophone()) return;
    const SoundClip& c = *main_.clip();
    const SoundClip::Live& live = *c.live();
    const double end = double(live.written);
    if (livePos_ > end) livePos_ = end;  // the recording restarted under us
    if (livePos_ == end) {
        // Nothing new: a stopped recording sounds like silence, a running one has simply not
        // delivered its next block yet.
        if (!live.recording) tap_.writeSilence(n);
        return;
    }
    const double step = double(c.rate()) / double(outRate);
    // Never reach back further than the clip still holds, or than the tap can show.
    const double keep = std::min(double(c.frames()), double(SampleTap::kCapacity) * step);
    if (end - livePos_ > keep) livePos_ = end - keep;
    pushLive(c, scratch, capacity);
}

void SoundSource::pushLive(const SoundClip& c, float* scratch, int capacity) {
    const int frames = c.frames();
    const uint64_t written = c.live()->written;
    const int head = c.live()->writeHead;
    const float* d = c.data();
    // Absolute stream position → index in the looping clip.
    auto index = [&](uint64_t abs) {
        int64_t back = int64_t(written - abs);  // 1 … frames
        int64_t i = (int64_t(head) - back) % frames;
        return int(i < 0 ? i + frames : i);
    };
    const int outRate = mixer_ ? mixer_->rate() : AudioModule::kOutputRate;
    const float g = volume_;
    if (c.rate() == outRate) {
        uint64_t pos = uint64_t(livePos_);
        uint64_t count = written - pos;
        while (count > 0) {
            int m = int(std::min<uint64_t>(count, uint64_t(capacity)));
            int i = index(pos);
            for (int k = 0; k < m; ++k) {
                scratch[k] = d[i] * g;
                if (++i == frames) i = 0;
            }
            tap_.write(scratch, nullptr, m);
            pos += uint64_t(m);
            count -= uint64_t(m);
        }
        livePos_ = double(pos);
        return;
    }
    // Another rate: resample linearly, keeping the fractional position between calls. The last
    // recorded sample waits for its successor before it can be interpolated.
    const double step = double(c.rate()) / double(outRate);
    double p = livePos_;
    const double last = double(written) - 1.0;
    int m = 0;
    while (p < last) {
        uint64_t a = uint64_t(p);
        float t = float(p - double(a));
        float s0 = d[index(a)], s1 = d[index(a + 1)];
        scratch[m++] = (s0 + (s1 - s0) * t) * g;
        if (m == capacity) {
            tap_.write(scratch, nullptr, m);
            m = 0;
        }
        p += step;
    }
    tap_.write(scratch, nullptr, m);
    livePos_ = p;
}

}  // namespace vox
