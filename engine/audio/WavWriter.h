// A WAV file written as it goes (the --mix-file recording of everything the mixer played). The
// header's sizes are brought up to date on every flush, so a run that is killed still leaves a
// file that opens. A write the file system refuses (a full disk) is kept as the writer's error:
// nothing more is written, and the caller ends the run with it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "engine/core/Error.h"

namespace vox {

class WavWriter {
  public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    Status open(const std::string& path, int channels, int rate);
    bool isOpen() const { return file_ != nullptr; }
    void append(std::span<const float> interleaved);
    // Finishes the file (header, flush to the disk); false when it or any write before failed.
    bool close();
    // Why a write failed (empty while every write has gone through).
    const std::string& error() const { return error_; }
    uint64_t frames() const { return channels_ > 0 ? samples_ / uint64_t(channels_) : 0; }

  private:
    void patchHeader();
    void fail(const char* what);
    std::FILE* file_ = nullptr;
    int channels_ = 0;
    int rate_ = 0;
    uint64_t samples_ = 0;
    uint64_t sinceFlush_ = 0;
    std::string error_;
};

}  // namespace vox
