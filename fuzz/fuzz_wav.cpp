// Fuzz target: WAV files as --mic-file and content clips hand them to us, decoded and converted
// to the rates and channel counts the game asks for.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    (void)vox::WavFile::decode(bytes);
    (void)vox::WavFile::decode(bytes, 1, 44100);
    return 0;
}
