// Rendering a clip into the mix.
#include "engine/audio/Voice.h"

#include <cmath>

#include "engine/audio/SoundClip.h"

namespace vox {

// Mixes a clip into a stereo pair, adding to what is already there, and remembers the position in
// pos_ between calls. Clips at the output rate are copied frame by frame; others are stepped
// through at a fractional pace with linear interpolation. A voice without a clip never plays, and
// one that has ended stays ended.
Voice::Voice(std::shared_ptr<const SoundClip> clip, float gain, bool loop)
    : clip_(std::move(clip)), gain_(gain), loop_(loop), playing_(clip_ != nullptr) {}

bool Voice::renderAdd(float* left, float* right, int n, float gain, int outRate) {
    if (!playing_ || !clip_) return playing_ = false;
    const SoundClip& c = *clip_;
    const int frames = c.frames();
    const int ch = c.channels();
    const float* d = c.data();
    const float g = gain * gain_;
    if (c.rate() == outRate) {
        // The usual case: the clip was made at the output rate.
        int p = int(pos_);
        for (int i = 0; i < n; ++i) {
            if (p >= frames) {
                if (!loop_) {
                    playing_ = false;
                    break;
                }
                p = 0;
            }
            const float l = d[size_t(p) * size_t(ch)];
            const float r = ch == 2 ? d[size_t(p) * 2 + 1] : l;
            left[i] += l * g;
            right[i] += r * g;
            ++p;
        }
        pos_ = p;
    } else {
        // Clip frames per output frame: a 22050 Hz clip at 44100 Hz output advances by 0.5.
        const double step = double(c.rate()) / double(outRate);
        double p = pos_;
        for (int i = 0; i < n; ++i) {
            if (p >= frames) {
                if (!loop_) {
                    playing_ = false;
                    break;
                }
                // Keeps the overshoot, so the loop stays in time: with 100 frames, 100.5 wraps to
                // 0.5.
                p = std::fmod(p, double(frames));
            }
            const int a = int(p);
            // Past the last frame, a loop blends towards its first frame, while a single play
            // holds the last value.
            const int b = a + 1 < frames ? a + 1 : (loop_ ? 0 : a);
            const float t = float(p - a);
            for (int k = 0; k < 2; ++k) {
                const int kc = k < ch ? k : 0;
                const float s0 = d[size_t(a) * size_t(ch) + size_t(kc)];
                const float s1 = d[size_t(b) * size_t(ch) + size_t(kc)];
                (k == 0 ? left : right)[i] += (s0 + (s1 - s0) * t) * g;
            }
            p += step;
        }
        pos_ = p;
    }
    // The loops notice the end only when another frame is wanted. A clip that ends exactly with
    // the block is caught here, not one call later.
    if (playing_ && !loop_ && pos_ >= frames) playing_ = false;
    return playing_;
}

}  // namespace vox
