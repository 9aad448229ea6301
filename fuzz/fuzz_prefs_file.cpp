// Fuzz target: any bytes as PlayerPrefs.txt must load without a crash, and what loaded must
// come back the same after a flush and a second load.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/shell/PrefsFormat.h"

using game::PrefsFormat;
using game::PrefsType;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view file(reinterpret_cast<const char*>(data), size);
    game::PrefsParse first = PrefsFormat::parse(PrefsFormat::firstLine(file));

    // Entries of the four known types must survive a write and a read exactly. (An unknown type
    // name is written back as it was read, and such a name may hold separators of its own.)
    std::vector<game::PrefsEntry> known;
    for (auto& e : first.entries)
        if (e.value.type != PrefsType::Unsupported) known.push_back(e);
    std::string line = PrefsFormat::serialize(known);
    if (line.find_first_of("\r\n") != std::string::npos) __builtin_trap();
    game::PrefsParse second = PrefsFormat::parse(line);
    if (second.entries.size() != known.size()) __builtin_trap();
    for (size_t i = 0; i < known.size(); ++i)
        if (second.entries[i].key != known[i].key || !(second.entries[i].value == known[i].value))
            __builtin_trap();
    if (!second.notes.empty()) __builtin_trap();
    return 0;
}
