// The microphone chooser: lists the machine's microphones in a dropdown, records the chosen one
// into the audio source of its own object as an endless looping clip, and plays that clip so
// the analyser beside it (AudioVisualizer) can measure the voice. It also keeps the minimum
// threshold a slider sets, for its own pitch measurement.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/audio/SpectrumWindow.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"

namespace vox {
class SoundClip;
}  // namespace vox

namespace game {

class MicInput : public vox::Behaviour {
  public:
    // The dropdown's one line on a machine without a microphone.
    static constexpr const char* kNoMicrophoneLabel = "Нет микрофона";

    // The loop the microphone records into, in seconds.
    static constexpr int kClipSeconds = 10;
    // How long a started microphone may take to deliver its first sample before the player is
    // told it is silent (real time, so a paused game does not stretch it); playback still starts
    // whenever the first sample comes.
    static constexpr double kFirstSampleWait = 2.0;

    float minThreshold = 0;  // least spectrum magnitude for GetFundamentalFrequency
    float frequency = 0;     // the last GetFundamentalFrequency result, in Hz
    int audioSampleRate = 44100;
    std::string microphone;  // the microphone in use
    vox::SpectrumWindow fftWindow = vox::SpectrumWindow::Rectangular;
    vox::Ref<vox::Dropdown> micDropdown;    // optional: the microphone list for the player
    vox::Ref<vox::Slider> thresholdSlider;  // optional: sets minThreshold
    std::vector<std::string> options;       // microphone names, in the machine's order
    int samples = 8192;                     // spectrum size for GetFundamentalFrequency
    vox::Ref<vox::SoundSource> audioSource;

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;

    // (Re)starts recording `microphone` into the audio source.
    void UpdateMicrophone();
    // The dropdown picked entry `mic`.
    void micDropdownValueChangedHandler(int mic);
    // The slider moved to `value`.
    void thresholdValueChangedHandler(float value);
    // Mean magnitude of the last 256 samples the source played.
    float GetAveragedVolume();
    // The strongest bin above minThreshold (bin 0 left out), as bin × rate / samples in whole Hz.
    float GetFundamentalFrequency();

    // Whether the game means to be listening: a microphone was asked to record (whether or not
    // it delivers). The no-signal notice keys on this.
    bool listening() const { return listening_; }
    // Whether the chosen microphone records right now.
    bool recording() const;

  private:
    // The device for messages ("(no microphone)" when there is none).
    std::string deviceName() const;
    vox::Routine WaitForFirstSample();
    void startRecording();

    std::shared_ptr<vox::SoundClip> clip_;
    std::string recordingDevice_;  // the device our clip comes from, to close it on a new pick
    std::vector<float> spectrum_;  // GetFundamentalFrequency's buffer, kept between calls
    bool listening_ = false;
};

}  // namespace game
