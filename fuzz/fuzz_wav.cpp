// Fuzz target: WAV files as --mic-file and content clips hand them to us, decoded and converted
// to the rates and channel counts the game asks for.
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/audio/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vox::WavData out;
    std::string error;
    std::span<const uint8_t> bytes(data, size);
    vox::WavFile::decode(bytes, out, error);
    vox::WavFile::decode(bytes, out, error, 1, 44100);
    return 0;
}
