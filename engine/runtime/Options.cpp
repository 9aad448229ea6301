// The option table: the engine's own options, then those the subsystems add at start.
#include "engine/runtime/Options.h"

namespace vox {

namespace {
using Value = OptionInfo::Value;

// Keeps one process-wide list of command-line options, seeded with the engine's own and extended
// by registration. The list is created on the first call, so a module that registers while statics
// are still being set up finds it ready. Readers get the same list by reference, not a copy.
std::vector<OptionInfo>& table() {
    static std::vector<OptionInfo> t = {
        {"--scene", "NAME", "start in this scene (default: the first of content/scenes/index.json)"},
        {"--headless", "", "run without a window, at a fixed frame time of 1/60 s"},
        {"--frames", "N", "stop after N frames", false, Value::Whole, 0, kMaxFrames},
        {"--seconds", "S", "stop after S seconds of clock time (headless: of fixed frames)", false,
         Value::Number, 0, kMaxSeconds},
        {"--seed", "N", "seed of the random source (headless default 1; a window run draws one)",
         false, Value::Whole, 0, 18446744073709551615.0},
        {"--data-dir", "DIR", "keep the player's progress in DIR instead of the per-user folder"},
        {"--content-dir", "DIR", "read scenes, templates and settings from DIR"},
        {"--watch", "WHAT", "at the end, print OBJECT (position, active) or OBJECT.Component.field", true},
        {"--help", "", "show this help"},
        {"--version", "", "show the version"},
    };
    return t;
}
}  // namespace

void registerOption(OptionInfo info) {
    // The first entry for a flag wins: a second "--seed" is dropped whole, with its help, type and
    // range.
    for (auto& known : table())
        if (known.flag == info.flag) return;
    // Growing the vector can move its entries, so a reference to a single entry does not outlive
    // the next registration.
    table().push_back(std::move(info));
}

const std::vector<OptionInfo>& optionTable() { return table(); }

}  // namespace vox
