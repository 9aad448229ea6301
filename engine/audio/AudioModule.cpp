// The audio module's frame: microphones in, mix out.
#include "engine/audio/AudioModule.h"

#include <algorithm>
#include <filesystem>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/FileMicrophone.h"
#include "engine/audio/Microphones.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/Spectrum.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Content.h"

namespace vox {

AudioModule::AudioModule(Engine& engine, AudioSettings settings) : settings_(std::move(settings)) {
    mixer_ = std::make_unique<Mixer>(kOutputRate);
    spectrum_ = std::make_unique<Spectrum>();
    sounds_ = std::make_unique<SoundBank>(engine.content().root(), kOutputRate);
    for (const LoadError& e : sounds_->load()) log::error(e.text());

    microphones_ = std::make_unique<Microphones>();
    microphones_->setSystemDevices(settings_.systemMicrophones);
    if (!settings_.micFile.empty()) {
        // Named after the file, and first in the list: the microphone the game picks by default.
        std::string name = std::filesystem::path(settings_.micFile).filename().string();
        microphones_->addDevice(std::make_shared<FileMicrophone>(name, settings_.micFile));
    }
    if (!settings_.micName.empty()) microphones_->prefer(settings_.micName);

    if (settings_.output) {
        output_ = std::make_unique<AudioOutput>();
        if (Status opened = output_->open(kOutputRate); !opened) {
            log::warning("no sound: the audio output could not be opened (" + opened.message() +
                         "); playing on silently");
            output_.reset();
        }
    }
    if (!settings_.mixFile.empty()) {
        mixOut_ = std::make_unique<WavWriter>();
        if (Status opened = mixOut_->open(settings_.mixFile, 2, kOutputRate); !opened) {
            log::error("--mix-file " + settings_.mixFile + ": " + opened.message());
            mixOut_.reset();
            mixFailed_ = true;
        }
    }
}

AudioModule::~AudioModule() {
    // Sources outlive nothing here: the engine destroys the objects before its modules.
    microphones_->stopAll();
    if (mixOut_) mixOut_->close();
}

int AudioModule::outputRate(const Engine& engine) {
    AudioModule* m = engine.module<AudioModule>();
    return m ? m->rate() : kOutputRate;
}

void AudioModule::frameBegin(Engine& engine) {
    const double dt = engine.time().unscaledDelta;
    clockFrames_ += dt * kOutputRate;
    frameFrames_ = int(clockFrames_);
    clockFrames_ -= frameFrames_;
    microphones_->pull(dt);
    // Straight into the taps, before any behaviour reads them this frame.
    mixer_->followRecordings(frameFrames_);
}

int AudioModule::framesToMix() {
    if (!output_) return frameFrames_;
    // Keep about two frames and a device block waiting; after a stall this refills the queue.
    const int ahead = std::max(2 * frameFrames_, 1024) + AudioOutput::kBlock;
    return std::min(output_->framesWanted(ahead), kOutputRate / 2);
}

void AudioModule::finishMix(Engine& engine) {
    if (!mixOut_) return;
    if (!mixOut_->close()) {
        log::error("--mix-file " + settings_.mixFile + ": " + mixOut_->error());
        mixFailed_ = true;
        engine.requestQuit();
    }
    mixOut_.reset();
}

bool AudioModule::runEnded(Engine& engine) {
    finishMix(engine);
    return !mixFailed_;
}

void AudioModule::frameEnd(Engine& engine) {
    const int n = framesToMix();
    if (n <= 0) return;
    std::span<const float> out = mixer_->mix(n);
    if (output_) output_->queue(out);
    if (mixOut_) {
        mixOut_->append(out);
        // A recording that cannot go on ends the run: it would be cut short without a word.
        if (!mixOut_->error().empty()) finishMix(engine);
    }
    framesMixed_ += uint64_t(n);
}

void AudioModule::sceneEntered(Engine&) {
    microphones_->stopUnheld();
}

}  // namespace vox
