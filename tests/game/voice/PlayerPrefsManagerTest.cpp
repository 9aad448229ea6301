// The microphone settings gateway: keys, defaults and the setters' ranges.
#include "game/voice/PlayerPrefsManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"

namespace {

using game::PlayerPrefsManager;

// The default sensitivity of 0 lies below the 1 that its setter accepts, so a getter may return a
// value the setter would refuse. Reading the store directly pins the key name, which other tests
// write without going through this class.
TEST(PlayerPrefsManager, DefaultsOnAFreshStore) {
    vox::testing::Harness h;
    EXPECT_EQ(PlayerPrefsManager::GetMicrophone(h.engine()), 0);
    EXPECT_EQ(PlayerPrefsManager::GetSensitivity(h.engine()), 0.0f);
    EXPECT_EQ(PlayerPrefsManager::GetThreshold(h.engine()), 0.0f);
    PlayerPrefsManager::SetMicrophone(h.engine(), 1);
    EXPECT_EQ(vox::progressStore(h.engine()).readInt("microphone"), 1);
    EXPECT_EQ(PlayerPrefsManager::GetMicrophone(h.engine()), 1);
}

// Both ends of each range are accepted: 1 to 500 for sensitivity, 0 to 1 for threshold. A refused
// value logs one error and leaves the stored one as it was. NaN must be refused too; since every
// ordered comparison with it is false, a check of the form "below 1 or above 500" would let it
// through.
TEST(PlayerPrefsManager, SettersKeepToTheirRanges) {
    struct Case {
        void (*set)(vox::Engine&, float);
        float (*get)(vox::Engine&);
        const char* key;
        float value;
        bool stored;
        const char* error;
    } cases[] = {
        {PlayerPrefsManager::SetSensitivity, PlayerPrefsManager::GetSensitivity, "sensitivity",
         0.5f, false, "Sensitivity out of range"},
        {PlayerPrefsManager::SetSensitivity, PlayerPrefsManager::GetSensitivity, "sensitivity",
         1.0f, true, ""},
        {PlayerPrefsManager::SetSensitivity, PlayerPrefsManager::GetSensitivity, "sensitivity",
         500.0f, true, ""},
        {PlayerPrefsManager::SetSensitivity, PlayerPrefsManager::GetSensitivity, "sensitivity",
         500.5f, false, "Sensitivity out of range"},
        {PlayerPrefsManager::SetSensitivity, PlayerPrefsManager::GetSensitivity, "sensitivity", NAN,
         false, "Sensitivity out of range"},
        {PlayerPrefsManager::SetThreshold, PlayerPrefsManager::GetThreshold, "threshold", 1.0f,
         true, ""},
        {PlayerPrefsManager::SetThreshold, PlayerPrefsManager::GetThreshold, "threshold", 0.0f,
         true, ""},
        {PlayerPrefsManager::SetThreshold, PlayerPrefsManager::GetThreshold, "threshold", -0.01f,
         false, "Threshold out of range"},
        {PlayerPrefsManager::SetThreshold, PlayerPrefsManager::GetThreshold, "threshold", 1.01f,
         false, "Threshold out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        // A new harness for each case keeps earlier errors out of the counts below.
        vox::testing::Harness h;
        // No case sets 0.75, so reading it back can only mean that the setter wrote nothing.
        vox::progressStore(h.engine()).writeFloat(c.key, 0.75f);  // what was there before
        c.set(h.engine(), c.value);
        EXPECT_FLOAT_EQ(c.get(h.engine()), c.stored ? c.value : 0.75f);
        if (*c.error) {
            EXPECT_EQ(h.countLogged(c.error, vox::LogLevel::Error), 1);
        } else {
            EXPECT_TRUE(h.logLines(vox::LogLevel::Error).empty());
        }
    }
}

// Widget events call the setters by name on an object, so the component has to be attached first.
// The argument kind follows the setter: a float for the threshold, an integer for the microphone.
// The values are read back through the static getters, which shows that both routes share the
// engine's store.
TEST(PlayerPrefsManager, SettersAreOperationsForWidgetEvents) {
    vox::testing::Harness h;
    vox::Object* o = h.world().create("Prefs");
    o->add<PlayerPrefsManager>();
    EXPECT_TRUE(vox::callOperationOn(*o, "SetThreshold", vox::OpArg::ofFloat(0.4f)));
    EXPECT_TRUE(vox::callOperationOn(*o, "SetMicrophone", vox::OpArg::ofInt(1)));
    EXPECT_FLOAT_EQ(PlayerPrefsManager::GetThreshold(h.engine()), 0.4f);
    EXPECT_EQ(PlayerPrefsManager::GetMicrophone(h.engine()), 1);
}

}  // namespace
