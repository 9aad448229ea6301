// The tap ring: order across the wrap, silence where nothing was played.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/audio/SampleTap.h"

namespace vox {
namespace {

TEST(SampleTap, KeepsTheLatestSamplesInOrderAcrossTheWrap) {
    SampleTap tap;
    std::vector<float> ramp(SampleTap::kCapacity - 100);
    std::iota(ramp.begin(), ramp.end(), 0.0f);
    tap.write(ramp.data(), nullptr, int(ramp.size()));
    std::vector<float> more(300);
    std::iota(more.begin(), more.end(), 100000.0f);
    std::vector<float> right(300, -1.0f);
    tap.write(more.data(), right.data(), 300);  // crosses the end of the ring

    std::vector<float> out(400);
    tap.latest(out, 0);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(out[size_t(i)], ramp[ramp.size() - 100 + size_t(i)]);
    for (int i = 0; i < 300; ++i) EXPECT_EQ(out[size_t(100 + i)], 100000.0f + float(i));
    tap.latest(out, 1);
    EXPECT_EQ(out[399], -1.0f);                  // the right channel kept its own samples
    EXPECT_EQ(out[0], ramp[ramp.size() - 100]);  // a mono block went to both channels
    EXPECT_EQ(tap.written(), uint64_t(ramp.size() + 300));
}

TEST(SampleTap, ReadsSilenceBeyondWhatWasPlayed) {
    SampleTap tap;
    std::vector<float> ones(10, 1.0f);
    tap.write(ones.data(), nullptr, 10);
    std::vector<float> out(SampleTap::kCapacity + 5, 7.0f);
    tap.latest(out);
    EXPECT_EQ(std::accumulate(out.begin(), out.end(), 0.0f), 10.0f);
    EXPECT_EQ(out.back(), 1.0f);

    tap.writeSilence(4);
    std::vector<float> last(6);
    tap.latest(last);
    EXPECT_EQ(last, (std::vector<float>{1, 1, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace vox
