// Fuzz target: any bytes as a scene file of the shipped content must give a scene or one error,
// never a crash. The input goes the way a real scene goes: read from its file, parsed, built
// (templates, references, fields), entered and played for a few frames, then cleared away.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "engine/app/Modules.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "fuzz/FuzzSupport.h"
#include "game/GameTypes.h"

namespace {

struct Setup {
    std::string content = voxfuzz::mirrorContent({"scenes"});
    vox::testing::Harness* harness = nullptr;

    Setup() {
        vox::log::setEcho(false);
        vox::registerEngineTypes();
        game::registerGameTypes();
        std::filesystem::remove(content + "/scenes/index.json");
        std::ofstream(content + "/scenes/index.json")
            << R"({"scenes": ["Fuzz", "Start", "Loading", "Menu", "Game"]})";
        vox::testing::HarnessOptions o;
        o.contentDir = content;
        harness = new vox::testing::Harness(o);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    vox::testing::Harness& h = *setup.harness;
    vox::World& world = h.world();
    voxfuzz::writeInput(setup.content + "/scenes/Fuzz.json", data, size);
    size_t before = world.objectCount();
    if (h.loadScene("Fuzz")) {
        // A scene that is not entered leaves nothing behind.
        if (world.objectCount() != before) __builtin_trap();
    } else {
        h.step(3);
    }
    // Everything goes, survivors too, so the next input starts from an empty world.
    for (vox::Object* o : world.objects())
        if (!o->parent()) world.destroy(o);
    world.endFrame();
    vox::log::clearCaptured();
    return 0;
}
