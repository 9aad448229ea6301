// Fuzz target: any bytes as PlayerPrefs.txt must load without a crash (through the table the
// game uses, from a real file), and what loaded must come back the same after a write and a
// second read.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "game/shell/PrefsFormat.h"
#include "game/shell/TextPrefs.h"

using game::PrefsFormat;
using game::PrefsType;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        vox::log::setEcho(false);
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "voxfuzz-prefs-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        return tmpl;
    }();
    voxfuzz::writeInput(folder + "/" + game::TextPrefs::kFileName, data, size);
    {
        game::TextPrefs table(folder);
        size_t n = table.entries().size();
        table.writeFlag("Mute", true);
        if (!table.readFlag("Mute", false) || table.entries().size() > n + 1) __builtin_trap();
    }
    vox::log::clearCaptured();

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
