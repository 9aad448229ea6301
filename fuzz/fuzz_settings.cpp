// Fuzz target: any bytes as content/settings.json. A fresh engine starts on it with every module
// the game installs (layers, physics layer pairs, adverts, the social service, networking), and
// must either start or say what is wrong, never crash.
#include <cstddef>
#include <cstdint>

#include "engine/app/Modules.h"
#include "engine/testing/Harness.h"
#include "fuzz/FuzzSupport.h"
#include "game/GameTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string content = [] {
        vox::log::setEcho(false);
        vox::registerEngineTypes();
        game::registerGameTypes();
        return voxfuzz::mirrorContent({});
    }();
    voxfuzz::writeInput(content + "/settings.json", data, size);
    {
        vox::testing::HarnessOptions o;
        o.contentDir = content;
        vox::testing::Harness h(o);
        h.step(1);
    }
    vox::log::clearCaptured();
    return 0;
}
