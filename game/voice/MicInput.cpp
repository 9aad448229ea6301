// The microphone chooser: device list, recording into the source, the first-sample wait, and the
// two measurements of its own.
#include "game/voice/MicInput.h"

#include <array>

#include "engine/audio/AudioModule.h"
#include "engine/audio/Microphones.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/runtime/Engine.h"
#include "game/voice/LevelMath.h"
#include "game/voice/PlayerPrefsManager.h"

namespace game {

namespace {
constexpr const char* kWaitRoutine = "WaitForFirstSample";

vox::Microphones* microphones(const vox::Engine& engine) {
    vox::AudioModule* audio = engine.module<vox::AudioModule>();
    return audio ? &audio->microphones() : nullptr;
}
}  // namespace

void MicInput::visitFields(vox::FieldVisitor& v) {
    v.field("minThreshold", minThreshold);
    v.field("frequency", frequency);
    v.field("audioSampleRate", audioSampleRate, vox::FieldRange{1000, 192000});
    v.field("microphone", microphone);
    int window = int(fftWindow);
    v.field("fftWindow", window, vox::FieldRange{0, vox::kSpectrumWindowKinds - 1});
    fftWindow = vox::SpectrumWindow(window);
    v.field("micDropdown", micDropdown);
    v.field("thresholdSlider", thresholdSlider);
    v.field("options", options);
    v.field("samples", samples, vox::FieldRange{1, 8192});
}

void MicInput::onStart() {
    audioSource = object().get<vox::SoundSource>();

    // The machine's microphones in its own order; the first is the fallback.
    if (vox::Microphones* mics = microphones(engine())) {
        for (const std::string& name : mics->deviceNames()) {
            if (microphone.empty()) microphone = name;
            options.push_back(name);
        }
    }

    // The stored pick, as long as that microphone is still there: a headset unplugged since the
    // last game, or a phone without a microphone, must not leave us reading past the list.
    const int stored = PlayerPrefsManager::GetMicrophone(engine());
    if (stored >= 0 && stored < int(options.size())) {
        microphone = options[size_t(stored)];
    } else if (!options.empty()) {
        vox::log::warning("stored microphone " + std::to_string(stored) + " is not among the " +
                          std::to_string(options.size()) + " microphones; using " +
                          options.front());
        microphone = options.front();
    } else {
        vox::log::warning("there is no microphone to listen to");
        microphone.clear();
    }

    minThreshold = PlayerPrefsManager::GetThreshold(engine());

    // The widgets show what the player may pick; what they show first is the designer's.
    if (vox::Dropdown* d = micDropdown.get()) {
        // Never a blank line: a device without a name is shown by its place, and a machine
        // without a microphone says so (picking that line does nothing).
        std::vector<std::string> labels;
        for (size_t i = 0; i < options.size(); ++i)
            labels.push_back(options[i].empty() ? "Микрофон " + std::to_string(i + 1) : options[i]);
        if (labels.empty()) labels.push_back(kNoMicrophoneLabel);
        d->addOptions(labels);
        d->onValueChanged().listen(
            *this, [this](const vox::OpArg& a) { micDropdownValueChangedHandler(a.i); });
        // Picking the microphone already in use starts it over: with a single microphone that
        // is the player's only way to retry one that gave nothing.
        d->onSameOptionChosen().listen(
            *this, [this](const vox::OpArg& a) { micDropdownValueChangedHandler(a.i); });
    }
    if (vox::Slider* s = thresholdSlider.get())
        s->onValueChanged().listen(
            *this, [this](const vox::OpArg& a) { thresholdValueChangedHandler(a.f); });

    UpdateMicrophone();
}

void MicInput::UpdateMicrophone() {
    listening_ = true;
    stopRoutine(kWaitRoutine);
    if (audioSource) audioSource->stop();

    bool recordingNow = false;
    vox::Microphones* mics = microphones(engine());
    if (mics && !microphone.empty()) {
        // A new pick closes the old microphone; the same pick starts it over.
        if (!recordingDevice_.empty() && recordingDevice_ != microphone)
            mics->stopRecording(recordingDevice_);
        clip_ = mics->startRecording(microphone, true, kClipSeconds, audioSampleRate);
        recordingDevice_ = microphone;
        if (audioSource) {
            audioSource->setClip(clip_);
            audioSource->setLoop(true);
        }
        recordingNow = mics->isRecording(microphone);
    }

    vox::log::info(recordingNow ? "True" : "False");
    if (recordingNow) {
        startRoutine(WaitForFirstSample(), kWaitRoutine);
    } else {
        vox::log::warning(deviceName() + " doesn't work!");
    }
}

std::string MicInput::deviceName() const {
    return microphone.empty() ? std::string("(no microphone)") : microphone;
}

vox::Routine MicInput::WaitForFirstSample() {
    // Captured sound arrives in the frames' input step, so this waits frame by frame rather than
    // holding up the game. A device that has delivered nothing after kFirstSampleWait is said to
    // be silent, but the watch goes on (one comparison a frame): a phone's permission prompt, say,
    // can hold the first sample back for as long as the player takes to answer it.
    double waited = 0;
    bool toldSilent = false;
    for (;;) {
        if (!recording()) {
            vox::log::warning(deviceName() + " doesn't work!");
            co_return;
        }
        if (clip_ && clip_->live() && clip_->live()->written >= 1) break;
        if (waited >= kFirstSampleWait && !toldSilent) {
            vox::log::warning("no sound from " + microphone +
                              " within 2 s; the microphone stays silent");
            toldSilent = true;
        }
        co_await vox::nextFrame();
        waited += object().world().time().unscaledDelta;
    }
    vox::log::info("recording started with " + microphone);
    if (audioSource) audioSource->play();
}

bool MicInput::recording() const {
    vox::Microphones* mics = microphones(engine());
    return mics && !recordingDevice_.empty() && mics->isRecording(recordingDevice_);
}

void MicInput::micDropdownValueChangedHandler(int mic) {
    if (mic < 0 || mic >= int(options.size())) {
        vox::log::warning("microphone entry " + std::to_string(mic) + " is not in the list");
        return;
    }
    microphone = options[size_t(mic)];
    UpdateMicrophone();
}

void MicInput::thresholdValueChangedHandler(float value) {
    minThreshold = value;
}

float MicInput::GetAveragedVolume() {
    std::array<float, 256> data{};
    if (audioSource) audioSource->outputSamples(data, 0);
    return levelmath::averageMagnitude(data);
}

float MicInput::GetFundamentalFrequency() {
    if (samples <= 0) return frequency = 0;
    spectrum_.resize(size_t(samples));
    if (audioSource) {
        audioSource->spectrum(spectrum_, 0, fftWindow);
    } else {
        std::fill(spectrum_.begin(), spectrum_.end(), 0.0f);
    }
    // Bin 0 is the constant part of the signal, never a voice.
    const int maxN = levelmath::strongestBin(spectrum_, minThreshold, 1);
    // Whole hertz, the quotient truncated (bin 1 of 8192 at 44100 Hz reads 5 Hz).
    const int64_t hz = int64_t(maxN) * int64_t(audioSampleRate) / int64_t(samples);
    frequency = float(hz);
    return frequency;
}

}  // namespace game
