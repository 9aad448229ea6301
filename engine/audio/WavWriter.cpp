// Streaming float WAV output.
#include "engine/audio/WavWriter.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/audio/WavFile.h"

namespace vox {

namespace {
// Counts samples across all channels, not frames: 88200 samples are 44100 stereo frames, but 88200
// frames of a mono file.
constexpr uint64_t kFlushEvery = uint64_t{44100} * 2;  // about a second of stereo
}

WavWriter::~WavWriter() {
    close();
}

Status WavWriter::open(const std::string& path, int channels, int rate) {
    // A writer can be reused: the earlier file is finished first, and its error is cleared after
    // that so it cannot block the new one.
    close();
    error_.clear();
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        return Status::failed(std::string("cannot be written (") + std::strerror(errno) + ")");
    channels_ = channels;
    rate_ = rate;
    samples_ = 0;
    auto h = WavFile::header(channels, rate, 0);
    if (std::fwrite(h.data(), 1, h.size(), file_) != h.size()) fail("write");
    // Flushes the empty header at once, so a disk that refuses it fails the open instead of a
    // later append.
    patchHeader();
    if (!error_.empty()) return Status::failed(error_);
    return {};
}

void WavWriter::append(std::span<const float> interleaved) {
    if (!file_ || interleaved.empty() || !error_.empty()) return;
    // A WAV file cannot grow past 4 GB; a run that long simply stops recording.
    if ((samples_ + interleaved.size()) * 4 + WavFile::kHeaderBytes > UINT32_MAX) return;
    if (std::fwrite(interleaved.data(), sizeof(float), interleaved.size(), file_) !=
        interleaved.size())
        return fail("write");
    samples_ += interleaved.size();
    sinceFlush_ += interleaved.size();
    if (sinceFlush_ >= kFlushEvery) patchHeader();
}

void WavWriter::fail(const char* what) {
    // Keeps the first failure only. errno is read here, so call this straight after the call that
    // failed.
    if (error_.empty())
        error_ = std::string("could not ") + what + " it (" + std::strerror(errno) + ")";
}

void WavWriter::patchHeader() {
    if (!file_ || !error_.empty()) return;
    sinceFlush_ = 0;
    // The header is rewritten in place, so the write position is kept and restored; otherwise the
    // next append would land on the first samples.
    long end = std::ftell(file_);
    auto h = WavFile::header(channels_, rate_, frames());
    if (std::fseek(file_, 0, SEEK_SET) != 0 ||
        std::fwrite(h.data(), 1, h.size(), file_) != h.size() ||
        std::fseek(file_, end, SEEK_SET) != 0 || std::fflush(file_) != 0)
        fail("write");
}

bool WavWriter::close() {
    if (!file_) return error_.empty();
    patchHeader();
    // The disk may refuse only now what its cache took.
    if (error_.empty() && ::fsync(fileno(file_)) != 0) fail("save");
    // Runs after an earlier error too, so the handle is released either way.
    if (std::fclose(file_) != 0) fail("save");
    file_ = nullptr;
    return error_.empty();
}

}  // namespace vox
