// Streaming float WAV output.
#include "engine/audio/WavWriter.h"

#include "engine/audio/WavFile.h"

namespace vox {

namespace {
// Streams interleaved float samples into a WAV file whose header is rewritten in place as the data
// grows. append() adds samples at the end and counts them; patchHeader() turns that count into
// frames and writes it at the start of the file, on open, after each 88200 samples or more, and on
// close.
constexpr uint64_t kFlushEvery = uint64_t{44100} * 2;  // about a second of stereo
}

WavWriter::~WavWriter() {
    close();
}

bool WavWriter::open(const std::string& path, int channels, int rate, std::string& error) {
    close();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot be written";
        return false;
    }
    // Set before patchHeader(), which builds its header from all three.
    channels_ = channels;
    rate_ = rate;
    samples_ = 0;
    auto h = WavFile::header(channels, rate, 0);
    std::fwrite(h.data(), 1, h.size(), file_);
    patchHeader();
    return true;
}

void WavWriter::append(std::span<const float> interleaved) {
    if (!file_ || interleaved.empty()) return;
    // A WAV file cannot grow past 4 GB; a run that long simply stops recording.
    if ((samples_ + interleaved.size()) * 4 + WavFile::kHeaderBytes > UINT32_MAX) return;
    std::fwrite(interleaved.data(), sizeof(float), interleaved.size(), file_);
    samples_ += interleaved.size();
    sinceFlush_ += interleaved.size();
    if (sinceFlush_ >= kFlushEvery) patchHeader();
}

void WavWriter::patchHeader() {
    if (!file_) return;
    sinceFlush_ = 0;
    // The end position is restored after the header, so the next append() continues behind the
    // last sample.
    long end = std::ftell(file_);
    auto h = WavFile::header(channels_, rate_, frames());
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite(h.data(), 1, h.size(), file_);
    std::fseek(file_, end, SEEK_SET);
    std::fflush(file_);
}

void WavWriter::close() {
    if (!file_) return;
    patchHeader();
    std::fclose(file_);
    file_ = nullptr;
}

}  // namespace vox
