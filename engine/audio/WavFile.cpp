// WAV decoding through SDL and plain float WAV writing.
#include "engine/audio/WavFile.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/FileRead.h"

namespace vox {

namespace {

// A two-pole low-pass (Butterworth) run over one channel of interleaved samples.
void lowPass(std::vector<float>& v, int channels, int ch, double cutoff, double rate) {
    const double w = std::tan(3.141592653589793 * cutoff / rate);
    const double q = 0.7071067811865476, n = 1.0 / (1.0 + w / q + w * w);
    const double b0 = w * w * n, b1 = 2 * b0, b2 = b0, a1 = 2 * (w * w - 1) * n,
                 a2 = (1 - w / q + w * w) * n;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = size_t(ch); i < v.size(); i += size_t(channels)) {
        const double x = v[i];
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        v[i] = float(y);
    }
}

// Rate conversion: cubic (Hermite) interpolation, after a low-pass when going down so the highs
// that no longer fit do not fold back as whistles. Every input frame is accounted for, so a
// looping file loops without a gap.
std::vector<float> resample(std::vector<float> in, int channels, int from, int to) {
    const size_t frames = in.size() / size_t(channels);
    if (from == to || frames == 0) return in;
    if (to < from)
        for (int pass = 0; pass < 2; ++pass)
            for (int c = 0; c < channels; ++c) lowPass(in, channels, c, 0.45 * to, from);
    const size_t outFrames = size_t(std::llround(double(frames) * to / from));
    std::vector<float> out(outFrames * size_t(channels));
    const double step = double(from) / to;
    auto at = [&](long i, int c) {
        i = std::clamp<long>(i, 0, long(frames) - 1);
        return in[size_t(i) * size_t(channels) + size_t(c)];
    };
    for (size_t k = 0; k < outFrames; ++k) {
        const double p = double(k) * step;
        const long i = long(p);
        const float t = float(p - double(i));
        for (int c = 0; c < channels; ++c) {
            const float y0 = at(i - 1, c), y1 = at(i, c), y2 = at(i + 1, c), y3 = at(i + 2, c);
            const float a = (-y0 + 3 * y1 - 3 * y2 + y3) * 0.5f,
                        b = y0 - 2.5f * y1 + 2 * y2 - 0.5f * y3, d = (y2 - y0) * 0.5f;
            out[k * size_t(channels) + size_t(c)] = ((a * t + b) * t + d) * t + y1;
        }
    }
    return out;
}

// SDL sets aside as much memory as a chunk says it holds before it reads the chunk, so a
// 50-byte file that claims a 4 GB data chunk would ask for 4 GB. A chunk is never larger than
// what is left of the file: we cut the claimed sizes down to that before SDL sees them (a file
// that was cut short still loads, as far as it goes).
std::vector<uint8_t> withHonestChunkSizes(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> b(bytes.begin(), bytes.end());
    auto get32 = [&](size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
               uint32_t(b[at + 3]) << 24;
    };
    auto set32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    // SDL also takes a file that starts at "WAVE", without the RIFF header around it.
    size_t at = 4;
    if (b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0) {
        set32(4, uint32_t(std::min<size_t>(get32(4), b.size() - 8)));
        at = 12;
    }
    for (; at + 8 <= b.size();) {
        const size_t left = b.size() - at - 8;
        const uint32_t len = get32(at + 4);
        if (len > left) set32(at + 4, uint32_t(left));
        at += 8 + std::min<size_t>(len, left) + (len & 1);
    }
    return b;
}

void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
}  // namespace

Result<WavData> WavFile::decode(std::span<const uint8_t> bytes, int channels, int rate) {
    if (bytes.empty()) return Error::because("the file is empty");
    if (bytes.size() > size_t(INT32_MAX)) return Error::because("the file is too big");
    if (bytes.size() < 12 ||
        (std::memcmp(bytes.data(), "RIFF", 4) != 0 && std::memcmp(bytes.data(), "WAVE", 4) != 0))
        return Error::because("not a WAV file");
    std::vector<uint8_t> copy = withHonestChunkSizes(bytes);
    SDL_RWops* rw = SDL_RWFromConstMem(copy.data(), int(copy.size()));
    SDL_AudioSpec have{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &have, &buf, &len))
        return Error::because(std::string("not a WAV file SDL can read (") + SDL_GetError() + ")");
    const int srcChannels = std::max<int>(1, have.channels);
    const int dstChannels = channels > 0 ? std::clamp(channels, 1, 2) : std::min(srcChannels, 2);
    const int dstRate = rate > 0 ? rate : have.freq;
    const int frameBytes = std::max(1, int(SDL_AUDIO_BITSIZE(have.format) / 8) * srcChannels);
    const Uint32 wholeFrames = len / Uint32(frameBytes);  // a torn last frame is dropped
    const double seconds = have.freq > 0 ? double(wholeFrames) / have.freq : 0;
    if (have.freq <= 0 || dstRate <= 0 || seconds > kMaxSeconds) {
        SDL_FreeWAV(buf);
        return Error::because(have.freq <= 0 ? "the file has no sample rate"
                                             : "the file is longer than an hour");
    }
    // SDL converts the sample format and the channels; the rate we convert ourselves, because
    // SDL's stream drops the last block of a resampled file.
    SDL_AudioStream* stream = SDL_NewAudioStream(have.format, Uint8(srcChannels), have.freq,
                                                 AUDIO_F32SYS, Uint8(dstChannels), have.freq);
    bool ok = stream && SDL_AudioStreamPut(stream, buf, int(len)) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    SDL_FreeWAV(buf);
    WavData out;
    if (ok) {
        int avail = SDL_AudioStreamAvailable(stream);
        out.samples.resize(size_t(avail) / sizeof(float));
        int got = avail > 0 ? SDL_AudioStreamGet(stream, out.samples.data(), avail) : 0;
        ok = got >= 0;
        out.samples.resize(size_t(std::max(got, 0)) / sizeof(float));
    }
    if (stream) SDL_FreeAudioStream(stream);
    if (!ok)
        return Error::because(std::string("the WAV data could not be converted (") +
                              SDL_GetError() + ")");
    out.channels = dstChannels;
    out.samples.resize(out.frames() * size_t(dstChannels));
    out.samples = resample(std::move(out.samples), dstChannels, have.freq, dstRate);
    out.rate = dstRate;
    return out;
}

Result<WavData> WavFile::read(const std::string& path, int channels, int rate) {
    FileBytes file = readWholeFile(path, size_t(INT32_MAX));
    if (!file.ok()) return file.status;
    const auto* data = reinterpret_cast<const uint8_t*>(file.bytes.data());
    return decode(std::span<const uint8_t>(data, file.bytes.size()), channels, rate);
}

std::vector<uint8_t> WavFile::header(int channels, int rate, uint64_t frames) {
    const uint32_t dataBytes =
        uint32_t(std::min<uint64_t>(frames * uint64_t(channels) * 4, UINT32_MAX - kHeaderBytes));
    std::vector<uint8_t> h;
    h.reserve(kHeaderBytes);
    h.insert(h.end(), {'R', 'I', 'F', 'F'});
    put32(h, uint32_t(kHeaderBytes - 8) + dataBytes);
    h.insert(h.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(h, 18);
    put16(h, 3);  // IEEE float
    put16(h, uint16_t(channels));
    put32(h, uint32_t(rate));
    put32(h, uint32_t(rate * channels * 4));
    put16(h, uint16_t(channels * 4));
    put16(h, 32);
    put16(h, 0);  // no extension
    // Float files carry a frame count of their own.
    h.insert(h.end(), {'f', 'a', 'c', 't'});
    put32(h, 4);
    put32(h, uint32_t(dataBytes / uint32_t(channels * 4)));
    h.insert(h.end(), {'d', 'a', 't', 'a'});
    put32(h, dataBytes);
    return h;
}

Status WavFile::write(const std::string& path, std::span<const float> samples, int channels,
                      int rate) {
    std::vector<uint8_t> h = header(channels, rate, samples.size() / size_t(channels));
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return Status::failed("cannot be written");
    bool ok = std::fwrite(h.data(), 1, h.size(), f) == h.size() &&
              std::fwrite(samples.data(), sizeof(float), samples.size(), f) == samples.size();
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) return Status::failed("could not be written completely");
    return {};
}

}  // namespace vox
