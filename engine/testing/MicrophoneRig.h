// The harness's microphones: a test decides which exist (none, one, two named ones, a WAV file,
// or the machine's own) and feeds them signals. The rig acts on the harness's current engine;
// after Harness::restart() call install() again to bring the same microphones back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SyntheticMicrophone.h"

namespace vox {
class Microphones;
}

namespace vox::testing {

class Harness;

class MicrophoneRig {
  public:
    // Starts with no microphones at all.
    explicit MicrophoneRig(Harness& harness);

    // A synthetic microphone at the end of the list, silent until told otherwise.
    SyntheticMicrophone& add(const std::string& name);
    SyntheticMicrophone* get(const std::string& name);
    void remove(const std::string& name);
    // No microphones at all (the added ones go, and the machine's stay off).
    void none();
    // A WAV file played as a microphone, named after the file unless `name` is given.
    void addFile(const std::string& path, const std::string& name = "");
    // The machine's own capture devices, through SDL (for tests of the real capture path).
    void useSystemDevices(bool on);
    // Puts the rig's microphones into the harness's current engine (after a restart).
    void install();

    Microphones& microphones();

  private:
    Harness& harness_;
    std::vector<std::shared_ptr<MicrophoneDevice>> devices_;
    bool system_ = false;
};

}  // namespace vox::testing
