// WAV files in and out. Reading goes through SDL (every WAV flavour it knows, converted to float
// at the rate and channel count asked for); writing makes 32-bit float files that sox and audio
// editors open.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Error.h"

namespace vox {

struct WavData {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved
    size_t frames() const { return channels > 0 ? samples.size() / size_t(channels) : 0; }
};

class WavFile {
  public:
    // The longest file we take in, so a stray multi-gigabyte file cannot eat the memory.
    static constexpr double kMaxSeconds = 3600;

    // Decodes WAV bytes. `channels` 0 keeps the file's (at most 2; more are mixed down to 2),
    // `rate` 0 keeps the file's rate. Fails on anything that is not a WAV we can use.
    static Result<WavData> decode(std::span<const uint8_t> bytes, int channels = 0, int rate = 0);
    static Result<WavData> read(const std::string& path, int channels = 0, int rate = 0);
    // The header of a 32-bit float WAV file of `frames` frames (sample data follows it).
    static std::vector<uint8_t> header(int channels, int rate, uint64_t frames);
    static constexpr size_t kHeaderBytes = 58;
    // Writes interleaved float samples as a 32-bit float WAV file.
    static Status write(const std::string& path, std::span<const float> samples, int channels,
                        int rate);
};

}  // namespace vox
