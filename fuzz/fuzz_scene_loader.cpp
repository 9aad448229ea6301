// Fuzz target: any bytes as a scene file must give a scene or one error, never a crash.
#include <cstddef>
#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/runtime/Engine.h"
#include "engine/app/Modules.h"
#include "engine/core/Log.h"
#include "engine/scene/Content.h"
#include "engine/scene/SceneLoader.h"
#include "engine/testing/Harness.h"
#include "game/GameTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static vox::testing::Harness* harness = [] {
        vox::log::setEcho(false);
        vox::registerEngineTypes();
        game::registerGameTypes();
        return new vox::testing::Harness();
    }();
    auto doc = std::make_shared<nlohmann::json>(
        nlohmann::json::parse(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size,
                              nullptr, false));
    if (doc->is_discarded()) return 0;
    vox::World& world = harness->world();
    size_t before = world.objectCount();
    {
        vox::SceneLoader loader(world, harness->engine().content());
        if (loader.begin("scenes/Fuzz.json", doc))
            while (!loader.step(64)) {
            }
    }
    // Whatever happened, nothing built is left behind.
    if (world.objectCount() != before) __builtin_trap();
    vox::log::clearCaptured();
    return 0;
}
