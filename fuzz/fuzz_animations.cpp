// Fuzz target for content/animations.json: any bytes either read as animation sets or give a
// load error; whatever reads is then played for a few frames with its parameters set.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    vox::AnimationLibrary lib;
    if (lib.read(doc, "content/animations.json")) return 0;
    // The states themselves must hold up too: fire and set what they listen to, let them play,
    // and the look must stay a number.
    for (auto& [name, states] : doc["sets"].items()) {
        const vox::AnimationSet* set = lib.find(name);
        if (!set) __builtin_trap();
        vox::Animator a;
        a.useSet(set);
        for (int frame = 0; frame < 40; ++frame) {
            for (const vox::AnimationState& s : *set) {
                if (frame % 7 == 0)
                    a.setTrigger(s.paramHash);
                else
                    a.setFloat(s.paramHash, float(frame % 5) - 1.5f);
            }
            a.advance(1.0f / 60);
            const vox::AnimatorPose& p = a.pose();
            float v[] = {p.offset.x, p.offset.y, p.scale.x, p.scale.y,
                         p.rotation, p.tint.r,   p.tint.a};
            for (float f : v)
                if (!std::isfinite(f)) __builtin_trap();
        }
    }
    return 0;
}
