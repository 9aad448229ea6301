// The player's save as JSON lines.
#include "game/shell/SaveDump.h"

#include <iostream>

#include <nlohmann/json.hpp>

#include "engine/runtime/Options.h"
#include "engine/store/ProgressStore.h"
#include "engine/store/StoreDump.h"
#include "game/shell/TextPrefs.h"

namespace game {

// Writes the progress store and then the preference entries to one stream, a JSON object per line.
// Asking for the entries loads the preference table first if nothing has used it yet, so the dump
// needs no earlier read.
int dumpSaveIfAsked(vox::Engine& engine, const vox::Options& options) {
    if (!options.has("--dump-store")) return -1;
    dumpSave(engine, std::cout);
    return 0;
}

void dumpSave(vox::Engine& engine, std::ostream& out) {
    vox::dumpProgressStore(vox::progressStore(engine), out);
    for (const PrefsEntry& e : TextPrefs::shared(engine).entries()) {
        nlohmann::json line;
        line["file"] = TextPrefs::kFileName;
        line["key"] = e.key;
        line["type"] = PrefsFormat::typeName(e.value);
        switch (e.value.type) {
            case PrefsType::Int:
                line["value"] = e.value.i;
                break;
            case PrefsType::Flag:
                line["value"] = e.value.flag;
                break;
            case PrefsType::Float:
                line["value"] = e.value.f;
                break;
            default:
                line["value"] = e.value.text;
                break;
        }
        // Strict dumping throws on text that is not valid UTF-8; replace puts U+FFFD there
        // instead, so a bad string does not end the loop. Indent -1 keeps the object on one line.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    out.flush();
}

}  // namespace game
