// The microphones of the machine and the recordings made from them. The game asks for the device
// list (names in the device's order), starts recording a device by name — or the default one,
// with an empty name — into a looping clip, reads whether it records and where its record head
// is, and stops it. Recordings are pulled on the main thread in every frame's input step.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SdlAudio.h"

namespace vox {

class MicrophoneDevice;
class SoundClip;

class Microphones {
  public:
    static constexpr int kMaxSeconds = 3600;
    // The longest clip a recording gets, whatever was asked: about 12 minutes at 44.1 kHz, or
    // 128 MB of samples. A longer request gets a clip of this length (and says so).
    static constexpr int kMaxFrames = 1 << 25;

    Microphones();
    ~Microphones();
    Microphones(const Microphones&) = delete;
    Microphones& operator=(const Microphones&) = delete;

    // Which devices exist. The machine's own capture devices (through SDL) can be switched off,
    // so a test hears only what it adds; added devices (a WAV file, synthetic ones) come before
    // the machine's, in the order they were added.
    void setSystemDevices(bool on);
    bool systemDevices() const { return system_; }
    void addDevice(std::shared_ptr<MicrophoneDevice> device);
    void removeDevice(const std::string& name);
    void removeAddedDevices();
    // The device the player asked for (--mic): listed first and used as the default.
    void prefer(std::string name);

    std::vector<std::string> deviceNames();
    // The name an empty device name stands for; empty when there is no microphone at all.
    std::string defaultDevice();

    // Starts recording `device` ("" for the default) into a fresh mono clip of `seconds` at
    // `rate` Hz, looping over it or stopping at its end. A device already recording starts over.
    // The clip comes back even when the device cannot record (then it stays silent, the device
    // reports not recording, and the log says why, once).
    std::shared_ptr<SoundClip> startRecording(const std::string& device, bool loop, int seconds,
                                              int rate);
    bool isRecording(const std::string& device);
    // The frame of the clip the next sample goes to (0 when not recording).
    int recordPosition(const std::string& device);
    void stopRecording(const std::string& device);
    void stopAll();
    // Stops recordings whose clip nobody holds any more (after a scene change), so that the
    // microphone is not left open in a scene that does not listen.
    void stopUnheld();

    // The frame's input step: every recording takes in what its device captured.
    void pull(double seconds);

  private:
    struct Recording;
    struct Entry {
        std::string name;
        std::shared_ptr<MicrophoneDevice> device;
    };
    std::vector<Entry> entries();
    void refreshSystemList();
    std::shared_ptr<MicrophoneDevice> find(const std::string& name);
    Recording* recording(const std::string& device);
    std::string resolve(const std::string& device);
    void end(Recording& r);

    bool system_ = true;
    std::vector<std::shared_ptr<MicrophoneDevice>> added_;
    std::vector<std::shared_ptr<MicrophoneDevice>> systemList_;
    std::string preferred_;
    std::string systemDefault_;
    bool listed_ = false;
    SdlAudio sdl_;
    bool sdlFailed_ = false;
    std::vector<std::unique_ptr<Recording>> recordings_;
    std::vector<float> scratch_;
};

}  // namespace vox
