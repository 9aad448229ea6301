// The progress store as JSON lines.
#include "engine/store/StoreDump.h"

#include <charconv>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/store/ProgressStore.h"

namespace vox {

namespace {
// A float as the shortest decimal that reads back as the same float (0.1f prints 0.1, not the
// double 0.10000000149011612 it widens to).
nlohmann::json floatJson(float f) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return d;
}
}  // namespace

void dumpProgressStore(const ProgressStore& store, std::ostream& out) {
    for (const StoreEntry& e : store.entries()) {
        nlohmann::json line;
        line["key"] = e.key;
        line["type"] = storeTypeName(e.value);
        switch (e.value.index()) {
            case 0:
                line["value"] = std::get<0>(e.value);
                break;
            case 1:
                line["value"] = floatJson(std::get<1>(e.value));
                break;
            default:
                line["value"] = std::get<2>(e.value);
                break;
        }
        // Keys keep their Cyrillic letters readable; bytes that are not UTF-8 are replaced
        // rather than stopping the dump.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    out.flush();
}

}  // namespace vox
