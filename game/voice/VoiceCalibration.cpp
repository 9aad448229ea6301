// The stored voice calibration and the thresholds it gives.
#include "game/voice/VoiceCalibration.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"

namespace game {

namespace {

// How far the thresholds may sit from the hum at most.
constexpr float kMostUnderHumDb = 15;
constexpr float kMostOverHumDb = 15;
// How far over the measured shout a voice must be before it stops walking.
constexpr float kCeilingOverShoutDb = 10;
// With the detector, the walk floor sits at least this far under the hum: a hum wavers, and the
// player's talk, louder than the room but not as even as a hum, should walk too.
constexpr float kLeastUnderHumDb = 6;

// What the store holds for "no score": a level-only calibration.
constexpr float kNoTone = -1;

bool toneInRange(const std::optional<float>& t) {
    return t && std::isfinite(*t) && *t >= 0 && *t <= 1;
}

bool inRange(float db) {
    return std::isfinite(db) && db >= VoiceCalibration::kLowestDb &&
           db <= VoiceCalibration::kHighestDb;
}

}  // namespace

bool VoiceCalibration::stored(vox::Engine& engine) {
    const vox::ProgressStore& store = vox::progressStore(engine);
    return store.contains(kNoiseKey) && store.contains(kHumKey) && store.contains(kShoutKey);
}

std::optional<VoiceCalibration> VoiceCalibration::load(vox::Engine& engine) {
    if (!stored(engine)) return std::nullopt;
    const vox::ProgressStore& store = vox::progressStore(engine);
    VoiceCalibration c;
    c.noiseDb = store.readFloat(kNoiseKey, kLowestDb);
    c.humDb = store.readFloat(kHumKey, kLowestDb);
    c.shoutDb = store.readFloat(kShoutKey, kLowestDb);
    const float roomTone = store.readFloat(kRoomToneKey, kNoTone);
    const float humTone = store.readFloat(kHumToneKey, kNoTone);
    if (roomTone != kNoTone || humTone != kNoTone) {
        c.roomTone = roomTone;
        c.humTone = humTone;
    }
    if (!c.usable()) {
        vox::log::warning(
            "the stored voice calibration does not hold together; playing without it");
        return std::nullopt;
    }
    return c;
}

void VoiceCalibration::save(vox::Engine& engine) const {
    vox::ProgressStore& store = vox::progressStore(engine);
    store.writeFloat(kNoiseKey, noiseDb);
    store.writeFloat(kHumKey, humDb);
    store.writeFloat(kShoutKey, shoutDb);
    // A level-only calibration marks the scores as none, so no earlier ones pair with it.
    store.writeFloat(kRoomToneKey, tonal() ? *roomTone : kNoTone);
    store.writeFloat(kHumToneKey, tonal() ? *humTone : kNoTone);
}

bool VoiceCalibration::toneSeparates() const {
    return tonal() && *humTone - *roomTone >= kMinToneSpread && *humTone >= kLowestTone;
}

float VoiceCalibration::toneThreshold() const {
    if (!tonal()) return kLowestTone;
    return std::max(kLowestTone, (*roomTone + *humTone) / 2);
}

bool VoiceCalibration::usable() const {
    if (!inRange(noiseDb) || !inRange(humDb) || !inRange(shoutDb) || shoutDb - humDb < kMinSpreadDb)
        return false;
    if (roomTone.has_value() != humTone.has_value()) return false;
    if (tonal() && (!toneInRange(roomTone) || !toneInRange(humTone))) return false;
    const float spread = humDb - noiseDb;
    return spread >= kMinSpreadDb || (toneSeparates() && spread >= kFewDb);
}

float VoiceCalibration::walkFloorDb() const {
    float under = std::min((humDb - noiseDb) / 2, kMostUnderHumDb);
    if (tonal()) under = std::max(under, kLeastUnderHumDb);
    return humDb - under;
}

float VoiceCalibration::jumpDb() const {
    // Hum −30 and shout −13 give −21.5, rounded away from zero to −22. A usable calibration adds
    // at least 3 dB, so rounding cannot bring the jump down to the hum.
    return std::round(humDb + std::min((shoutDb - humDb) / 2, kMostOverHumDb));
}

float VoiceCalibration::walkCeilingDb() const {
    return shoutDb + kCeilingOverShoutDb;
}

}  // namespace game
