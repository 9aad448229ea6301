// Fuzz target: any bytes as a template file must give a copy or one error, never a crash. The
// template sits among the shipped ones (so it may copy them, and they it), is read and checked
// the way a scene's {"template": ...} entry reads it, and a copy that builds is entered and
// played for a few frames.
#include <cstddef>
#include <cstdint>

#include "engine/app/Modules.h"
#include "engine/core/World.h"
#include "engine/scene/SceneLoader.h"
#include "engine/testing/Harness.h"
#include "fuzz/FuzzSupport.h"
#include "game/GameTypes.h"

namespace {

struct Setup {
    std::string content = voxfuzz::mirrorContent({"templates"});
    vox::testing::Harness* harness = nullptr;

    Setup() {
        vox::log::setEcho(false);
        vox::registerEngineTypes();
        game::registerGameTypes();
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
    voxfuzz::writeInput(setup.content + "/templates/Fuzz.json", data, size);
    size_t before = world.objectCount();
    {
        // Templates are read once and kept per content folder: a fresh one sees this input.
        vox::Content content(setup.content);
        vox::SceneLoader loader(world, content);
        vox::Result<vox::Object*> copy = loader.buildTemplate("Fuzz");
        if (!copy) {
            if (copy.message().empty() || world.objectCount() != before) __builtin_trap();
        } else {
            world.enterStaged({(*copy)->handle()});
        }
    }
    h.step(3);
    for (vox::Object* o : world.objects())
        if (!o->parent()) world.destroy(o);
    world.endFrame();
    vox::log::clearCaptured();
    return 0;
}
