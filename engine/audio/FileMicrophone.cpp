// The WAV-file microphone.
#include "engine/audio/FileMicrophone.h"

#include <algorithm>

#include "engine/audio/WavFile.h"

namespace vox {

FileMicrophone::FileMicrophone(std::string name, std::string path)
    : MicrophoneDevice(std::move(name)), path_(std::move(path)) {}

Status FileMicrophone::open(int rate) {
    Result<WavData> wav = WavFile::read(path_, 1, rate);
    if (!wav) return Status::failed(path_ + ": " + wav.message());
    if (wav->samples.empty()) return Status::failed(path_ + ": the file holds no samples");
    samples_ = std::move(wav->samples);
    rate_ = rate;
    pos_ = 0;
    owed_ = 0;
    return {};
}

bool FileMicrophone::pull(double seconds, std::vector<float>& out) {
    if (samples_.empty()) return false;
    owed_ += seconds * rate_;
    // Like a real microphone, it hands over whole capture blocks, each once the clock has passed
    // its last sample: a run with the file hears it as late as a player would hear themselves.
    size_t n = size_t(owed_);
    n -= n % size_t(kCaptureBlock);
    owed_ -= double(n);
    while (n > 0) {
        size_t m = std::min(n, samples_.size() - pos_);
        out.insert(out.end(), samples_.begin() + long(pos_), samples_.begin() + long(pos_ + m));
        pos_ = (pos_ + m) % samples_.size();
        n -= m;
    }
    return true;
}

void FileMicrophone::close() {
    samples_.clear();
    samples_.shrink_to_fit();
}

}  // namespace vox
