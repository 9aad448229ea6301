// Fuzz target for content/animations.json: any bytes either read as animation sets or give a
// load error; whatever reads is then played for a few frames with its parameters set.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/scene/JsonRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vox::JsonDoc parsed = vox::parseJson(
        std::string_view(reinterpret_cast<const char*>(data), size), "content/animations.json");
    if (!parsed) {
        if (parsed.message().empty()) __builtin_trap();
        return 0;
    }
    const nlohmann::json& doc = **parsed;
    vox::AnimationLibrary lib;
    if (!lib.read(doc, "content/animations.json")) return 0;
    // The states themselves must hold up too: fire and set what they listen to, let them play,
    // and the look must stay a number.
    auto sets = doc.find("sets");
    if (sets == doc.end()) return 0;
    for (auto& [name, states] : sets->items()) {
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
