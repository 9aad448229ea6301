// The player's voice calibration: how loud the room, a comfortable hum and a shout are on the
// game's level scale (decibels of RMS against 0.1, as the voice analyser measures them), kept in
// the progress store. The voice modes turn it into their thresholds; without one they keep their
// own defaults. Every threshold sits at a fixed distance from the measured levels, so a
// microphone that hears everything 20 dB quieter calibrates to exactly the same play.
//
// A calibration made with the hum detector also keeps how hum-like the room and the hum were
// (the detector's score, 0 … 1), and its levels are those of the cleaned voice (VoiceProcessing).
// Play with it walks only on what the detector takes for a hum, so a hum only a few decibels over
// a room of talk, music or a fan can still be told from it. One kept without those two scores
// (made before the game had the detector) plays on the raw levels, as it was measured.
#pragma once

#include <optional>

namespace vox {
class Engine;
}

namespace game {

struct VoiceCalibration {
    static constexpr const char* kNoiseKey = "calNoiseDb";
    static constexpr const char* kHumKey = "calHumDb";
    static constexpr const char* kShoutKey = "calShoutDb";
    static constexpr const char* kRoomToneKey = "calRoomTone";
    static constexpr const char* kHumToneKey = "calHumTone";
    // The least distance between the room and the hum, and between the hum and the shout: closer
    // than this no threshold can tell them apart.
    static constexpr float kMinSpreadDb = 6;
    // Levels outside this range are not a measurement (the analyser's floor is −160 dB, and a
    // full-scale square wave reads +20 dB).
    static constexpr float kLowestDb = -160;
    static constexpr float kHighestDb = 40;
    // With the detector: the least the hum must stand over the room, and how much more hum-like
    // than the room it must be.
    static constexpr float kFewDb = 2;
    static constexpr float kMinToneSpread = 0.15f;
    // The detector's threshold never sits under this, however flat the room.
    static constexpr float kLowestTone = 0.4f;

    float noiseDb = kLowestDb;
    float humDb = kLowestDb;
    float shoutDb = kLowestDb;
    // The detector's scores of the room and of the hum; nothing for a level-only calibration.
    std::optional<float> roomTone, humTone;

    // The stored calibration; nothing when there is none, or when what is stored makes no sense
    // (then the log says so once per read).
    static std::optional<VoiceCalibration> load(vox::Engine& engine);
    static bool stored(vox::Engine& engine);
    void save(vox::Engine& engine) const;

    // Finite, in range, and the three levels far enough apart (the room and the hum: 6 dB, or a
    // few with a hum the detector tells apart from the room).
    bool usable() const;
    // Made with the hum detector: play listens to the cleaned voice and walks on a hum.
    bool tonal() const { return roomTone && humTone; }
    // Whether the detector tells this hum from this room.
    bool toneSeparates() const;
    // The detector's score from which a frame is a hum: halfway from the room's to the hum's.
    float toneThreshold() const;
    // The level from which a voiced frame walks though its pitch moves: the player's talk,
    // clearly louder than the room.
    float talkFromDb() const { return noiseDb + kMinSpreadDb; }

    // The voice jumper's thresholds. Walking starts halfway from the room to the hum (at most
    // 15 dB under the hum, for a room of digital silence; with the detector at least 6 dB under
    // it, since the detector, not the level, keeps the room out).
    float walkFloorDb() const;
    // Jumping starts halfway from the hum to the shout (at most 15 dB over the hum), in whole
    // decibels, as the jump slider holds it.
    float jumpDb() const;
    // A held shout keeps walking: the walk stops only well over the measured shout.
    float walkCeilingDb() const;
};

}  // namespace game
