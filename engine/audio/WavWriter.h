// A WAV file written as it goes (the --mix-file recording of everything the mixer played). The
// header's sizes are brought up to date on every flush, so a run that is killed still leaves a
// file that opens.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace vox {

class WavWriter {
  public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool open(const std::string& path, int channels, int rate, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    void append(std::span<const float> interleaved);
    void close();
    uint64_t frames() const { return channels_ > 0 ? samples_ / uint64_t(channels_) : 0; }

  private:
    void patchHeader();
    std::FILE* file_ = nullptr;
    int channels_ = 0;
    int rate_ = 0;
    uint64_t samples_ = 0;
    uint64_t sinceFlush_ = 0;
};

}  // namespace vox
