// Test entry point: registers every component type once, then runs the tests.
#include <gtest/gtest.h>

#include "engine/app/Modules.h"
#include "game/GameTypes.h"
#include "tests/support/Recorder.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    vox::registerEngineTypes();
    game::registerGameTypes();
    voxtest::registerTestTypes();
    return RUN_ALL_TESTS();
}
