// The player's voice calibration: how loud the room, a comfortable hum and a shout are on the
// game's level scale (decibels of RMS against 0.1, as the voice analyser measures them), kept in
// the progress store. The voice modes turn it into their thresholds; without one they keep their
// own defaults. Every threshold sits at a fixed distance from the measured levels, so a
// microphone that hears everything 20 dB quieter calibrates to exactly the same play.
#pragma once

#include <optional>

namespace game {

struct VoiceCalibration {
    static constexpr const char* kNoiseKey = "calNoiseDb";
    static constexpr const char* kHumKey = "calHumDb";
    static constexpr const char* kShoutKey = "calShoutDb";
    // The least distance between the room and the hum, and between the hum and the shout: closer
    // than this no threshold can tell them apart.
    static constexpr float kMinSpreadDb = 6;
    // Levels outside this range are not a measurement (the analyser's floor is −160 dB, and a
    // full-scale square wave reads +20 dB).
    static constexpr float kLowestDb = -160;
    static constexpr float kHighestDb = 40;

    float noiseDb = kLowestDb;
    float humDb = kLowestDb;
    float shoutDb = kLowestDb;

    // The stored calibration; nothing when there is none, or when what is stored makes no sense
    // (then the log says so once per read).
    static std::optional<VoiceCalibration> load();
    static bool stored();
    void save() const;

    // Finite, in range, and the three levels far enough apart.
    bool usable() const;

    // The voice jumper's thresholds. Walking starts halfway from the room to the hum (at most
    // 15 dB under the hum, for a room of digital silence).
    float walkFloorDb() const;
    // Jumping starts halfway from the hum to the shout (at most 15 dB over the hum), in whole
    // decibels, as the jump slider holds it.
    float jumpDb() const;
    // A held shout keeps walking: the walk stops only well over the measured shout.
    float walkCeilingDb() const;
};

}  // namespace game
