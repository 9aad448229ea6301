// Fuzz target: the sounds file. Any bytes must come back as sounds or as load errors, never as a
// crash, a hang or an unbounded allocation; short sounds are also synthesised.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vox::log::setEcho(false);
    vox::SoundBank bank("/nonexistent-content", 8000);  // a low rate keeps synthesis quick
    bank.loadText(std::string_view(reinterpret_cast<const char*>(data), size),
                  "content/sounds.json");
    for (const auto& name : bank.names())
        if (auto clip = bank.clip(name)) (void)clip->frames();
    vox::log::clearCaptured();
    return 0;
}
