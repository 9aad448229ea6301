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

bool inRange(float db) {
    return std::isfinite(db) && db >= VoiceCalibration::kLowestDb &&
           db <= VoiceCalibration::kHighestDb;
}

}  // namespace

// Looks only at whether the keys exist, not at their values. A record missing one of the three
// levels counts as none, so the fallbacks passed to the reads in load() do not come into play.
bool VoiceCalibration::stored() {
    const vox::ProgressStore& store = vox::progressStore();
    return store.contains(kNoiseKey) && store.contains(kHumKey) && store.contains(kShoutKey);
}

std::optional<VoiceCalibration> VoiceCalibration::load() {
    if (!stored()) return std::nullopt;
    const vox::ProgressStore& store = vox::progressStore();
    VoiceCalibration c;
    c.noiseDb = store.readFloat(kNoiseKey, kLowestDb);
    c.humDb = store.readFloat(kHumKey, kLowestDb);
    c.shoutDb = store.readFloat(kShoutKey, kLowestDb);
    if (!c.usable()) {
        vox::log::warning(
            "the stored voice calibration does not hold together; playing without it");
        return std::nullopt;
    }
    return c;
}

void VoiceCalibration::save() const {
    vox::ProgressStore& store = vox::progressStore();
    store.writeFloat(kNoiseKey, noiseDb);
    store.writeFloat(kHumKey, humDb);
    store.writeFloat(kShoutKey, shoutDb);
}

// The spread checks also fix the order room < hum < shout. Untouched defaults, all −160, fail here
// with a spread of 0.
bool VoiceCalibration::usable() const {
    return inRange(noiseDb) && inRange(humDb) && inRange(shoutDb) &&
           humDb - noiseDb >= kMinSpreadDb && shoutDb - humDb >= kMinSpreadDb;
}

float VoiceCalibration::walkFloorDb() const {
    // Room −50 and hum −30 give half of 20, so walking starts at −40. With a room at −160 the half
    // would be 65, the cap makes it 15, and walking starts at −45.
    return humDb - std::min((humDb - noiseDb) / 2, kMostUnderHumDb);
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
