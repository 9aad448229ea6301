// The arithmetic behind the voice meters: how loud a block of samples is, in plain figures and in
// decibels, and which bin of a magnitude spectrum holds the strongest partial. It lives apart
// from the behaviours so that it can be checked with hand-made numbers, and so that the per-frame
// path stays one pass over each buffer with nothing allocated.
#pragma once

#include <span>

namespace game::levelmath {

// The floor of every decibel figure: what digital silence reads.
inline constexpr float kSilenceDb = -160.0f;

// √(Σ s² / n); 0 for an empty block.
float rootMeanSquare(std::span<const float> samples);
// Σ |s| / n; 0 for an empty block.
float averageMagnitude(std::span<const float> samples);
// 20 · log10(rms / reference), never below kSilenceDb (silence, or garbage, reads the floor).
float decibels(float rms, float reference);
// The first bin from `firstBin` on whose value beats both every earlier bin and `threshold`
// (strictly, so of two equal peaks the lower wins); 0 when no bin rises above the threshold.
int strongestBin(std::span<const float> spectrum, float threshold, int firstBin = 0);
// The bin refined towards the true peak from its neighbours: bin + ½ · ((right/peak)² −
// (left/peak)²). A bin at either end has a missing neighbour and is returned as it is.
float refineBin(std::span<const float> spectrum, int bin);

}  // namespace game::levelmath
