// A WAV file played as a microphone (--mic-file): it loops, and it is paced by the frames' clock
// (the fixed frame time when headless) in whole capture blocks, as a real device delivers, so a
// run with it repeats exactly and hears the file as a player would hear themselves.
#pragma once

#include <vector>

#include "engine/audio/MicrophoneDevice.h"

namespace vox {

class FileMicrophone : public MicrophoneDevice {
  public:
    FileMicrophone(std::string name, std::string path);

    Status open(int rate) override;
    bool pull(double seconds, std::vector<float>& out) override;
    void close() override;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::vector<float> samples_;
    size_t pos_ = 0;
    double owed_ = 0;  // samples due, with the fraction carried from frame to frame
    int rate_ = 0;
};

}  // namespace vox
