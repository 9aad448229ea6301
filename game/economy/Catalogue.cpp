// Reading the catalogue.
#include "game/economy/Catalogue.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Content.h"

namespace game {

using nlohmann::json;

namespace {

// Turns the catalogue document into lists of skins, boxes, gem packs and pass steps, and answers
// lookups in them. Catalogue::read walks the four sections through a Reader, which notes the first
// fault and so stops the rest. Skins have to come before the pass, because a step that pays a skin
// is checked against their number. current() keeps one result per engine, while checkDoc runs the
// same read for its verdict alone.
constexpr int64_t kMostAnything = 1000000;  // no price, reward or count beyond this

// Checks values of one document and remembers what went wrong. Failed checks return false, so
// callers chain them with || and leave at the first one. It holds the document by reference, so
// the document must outlive it.
class Reader {
  public:
    Reader(const json& doc, std::string file) : doc_(doc), file_(std::move(file)) {}

    std::optional<vox::LoadError> fault;

    // Returns a pointer into the document, or null. A null for a required list comes with a fault;
    // for an optional missing one it does not.
    const json* list(const char* key, bool required = true) {
        if (!doc_.contains(key)) {
            if (required) fail(std::string("/") + key, "expected a list");
            return nullptr;
        }
        if (!doc_[key].is_array()) return fail(std::string("/") + key, "expected a list"), nullptr;
        return &doc_[key];
    }
    // Every key of `entry` is one of `known`.
    bool only(const json& entry, const std::string& ptr, std::initializer_list<const char*> known) {
        // items() would also walk an array, using its indices as keys, so the type is settled
        // first.
        if (!entry.is_object()) return fail(ptr, "expected an object");
        for (const auto& [k, v] : entry.items()) {
            bool ok = false;
            for (const char* n : known) ok = ok || k == n;
            if (!ok) return fail(ptr + "/" + k, "unknown key");
        }
        return true;
    }
    bool text(const json& entry, const std::string& ptr, const char* key, std::string& out) {
        // The key's presence is tested first because a const json object must not be indexed with
        // a key it lacks.
        if (!entry.contains(key) || !entry[key].is_string() || entry[key].get<std::string>().empty())
            return fail(ptr + "/" + key, "expected a text");
        out = entry[key].get<std::string>();
        return true;
    }
    bool whole(const json& entry, const std::string& ptr, const char* key, int32_t& out,
               bool required = true, int64_t least = 0) {
        std::string expected = "expected a whole number from " + std::to_string(least) + " to " +
                               std::to_string(kMostAnything);
        // A missing optional key counts as success and leaves `out` at the caller's value, so a
        // free skin keeps price 0.
        if (!entry.contains(key)) return !required || fail(ptr + "/" + key, expected);
        const json& v = entry[key];
        // 5.0 is refused, being a float. An unsigned value too big for int64_t turns negative here
        // and falls below `least`, which is 0 or 1 in the calls below. The upper limit makes the
        // later cast to int32_t lossless.
        if (!v.is_number_integer() || v.get<int64_t>() < least || v.get<int64_t>() > kMostAnything)
            return fail(ptr + "/" + key, expected);
        out = int32_t(v.get<int64_t>());
        return true;
    }
    bool fail(const std::string& ptr, std::string message) {
        // Later faults are dropped, so the message names the first problem in reading order.
        if (!fault) fault = vox::LoadError{file_, ptr, std::move(message)};
        return false;
    }

  private:
    const json& doc_;
    std::string file_;
};

bool knownSource(const std::string& from) {
    return from == "free" || from == "gems" || from == "box" || from == "bigBox" || from == "pass";
}

struct CatalogueState {
    // Set once a read was attempted, whether or not it succeeded.
    bool read = false;
    Catalogue catalogue;
};

vox::Status checkDoc(const json& doc, const std::string& file) {
    return Catalogue::read(doc, file, nullptr);
}

}  // namespace

// Fills a local catalogue and moves it to `out` only when everything passed, so a faulty document
// leaves `out` as it was. `out` may be null when just the status is wanted.
vox::Status Catalogue::read(const json& doc, const std::string& file, Catalogue* out) {
    Catalogue c;
    Reader r(doc, file);
    if (const json* skins = r.list("skins")) {
        for (size_t i = 0; i < skins->size() && !r.fault; ++i) {
            const json& e = (*skins)[i];
            std::string p = "/skins/" + std::to_string(i);
            SkinEntry s;
            if (!r.only(e, p, {"name", "look", "from", "price"}) || !r.text(e, p, "name", s.name) ||
                !r.text(e, p, "look", s.look) || !r.text(e, p, "from", s.from))
                break;
            if (!knownSource(s.from)) {
                r.fail(p + "/from", "expected free, gems, box, bigBox or pass");
                break;
            }
            // The price is required only for "gems", but one that is present must be at least 1
            // for any source. A "free" skin with price 5 passes here and is refused by the next
            // check.
            if (!r.whole(e, p, "price", s.price, s.from == "gems", 1)) break;
            if (s.from != "gems" && e.contains("price")) {
                r.fail(p + "/price", "only a skin sold for gems has a price");
                break;
            }
            c.skins_.push_back(std::move(s));
        }
    }
    if (const json* boxes = r.list("boxes"); boxes && !r.fault) {
        for (size_t i = 0; i < boxes->size() && !r.fault; ++i) {
            const json& e = (*boxes)[i];
            std::string p = "/boxes/" + std::to_string(i);
            BoxEntry b;
            if (!r.only(e, p, {"op", "price", "passPoints", "skins", "rewards"}) ||
                !r.text(e, p, "op", b.op) || !r.whole(e, p, "price", b.price) ||
                !r.whole(e, p, "passPoints", b.passPoints) || !r.text(e, p, "skins", b.skins))
                break;
            if (!e.contains("rewards") || !e["rewards"].is_array()) {
                r.fail(p + "/rewards", "expected a list");
                break;
            }
            // Rewards are checked but not kept in BoxEntry.
            for (size_t k = 0; k < e["rewards"].size() && !r.fault; ++k) {
                const json& reward = e["rewards"][k];
                std::string rp = p + "/rewards/" + std::to_string(k);
                std::string pays;
                int32_t amount = 0;
                // The last test is reached only by a well-formed reward, so "expected coins or
                // gems" is reported for a wrong `pays` alone; the other checks record their own
                // faults.
                if (r.only(reward, rp, {"pays", "amount"}) && r.text(reward, rp, "pays", pays) &&
                    r.whole(reward, rp, "amount", amount, true, 1) && pays != "coins" && pays != "gems")
                    r.fail(rp + "/pays", "expected coins or gems");
            }
            c.boxes_.push_back(std::move(b));
        }
    }
    if (const json* packs = r.list("gemPacks"); packs && !r.fault) {
        for (size_t i = 0; i < packs->size() && !r.fault; ++i) {
            const json& e = (*packs)[i];
            std::string p = "/gemPacks/" + std::to_string(i);
            GemPackEntry g;
            if (!r.only(e, p, {"op", "price", "gems"}) || !r.text(e, p, "op", g.op) ||
                !r.whole(e, p, "price", g.price) || !r.whole(e, p, "gems", g.gems))
                break;
            c.gemPacks_.push_back(std::move(g));
        }
    }
    if (const json* pass = r.list("pass"); pass && !r.fault) {
        // A wrong count sets the fault before the loop starts, so no step is then examined.
        if (pass->size() != size_t(kPassSteps)) r.fail("/pass", "expected ten steps");
        for (size_t i = 0; i < pass->size() && !r.fault; ++i) {
            const json& e = (*pass)[i];
            std::string p = "/pass/" + std::to_string(i);
            PassStepEntry s;
            std::string op, pays;
            int32_t amount = 0;
            if (!r.only(e, p, {"op", "pays", "amount", "skin"}) || !r.text(e, p, "op", op) ||
                !r.text(e, p, "pays", pays))
                break;
            if (pays == "skin") {
                if (!r.whole(e, p, "skin", amount, true, 1)) break;
                s.skin = amount;
                // Skin numbers start at 1, so the count itself is the highest valid one: with 20
                // skins, 20 passes and 21 fails.
                if (s.skin > int(c.skins_.size())) r.fail(p + "/skin", "no skin " + std::to_string(s.skin));
            } else if (pays == "coins" || pays == "gems") {
                // One amount goes to the field that `pays` names: "coins" with 100 gives coins 100
                // and leaves gems and skin at 0.
                if (!r.whole(e, p, "amount", amount, true, 1)) break;
                (pays == "coins" ? s.coins : s.gems) = amount;
            } else {
                r.fail(p + "/pays", "expected coins, gems or skin");
            }
            c.pass_.push_back(s);
        }
    }
    if (r.fault) return r.fault;
    if (out) *out = std::move(c);
    return {};
}

const Catalogue& Catalogue::current(vox::Engine& engine) {
    CatalogueState& state = engine.appState<CatalogueState>();
    if (!state.read) {
        // Marked before reading, so a failed read is not repeated and logged again on each call;
        // the catalogue then stays empty.
        state.read = true;
        if (vox::Result<const json*> doc = engine.content().catalogue()) {
            if (vox::Status checked = Catalogue::read(
                    **doc, engine.content().displayPath("catalogue.json"), &state.catalogue);
                !checked)
                vox::log::error(checked.error().text());
        } else {
            vox::log::error(doc.error().text());
        }
    }
    return state.catalogue;
}

const SkinEntry* Catalogue::skin(int n) const {
    return n >= 1 && n <= skinCount() ? &skins_[size_t(n - 1)] : nullptr;
}

// Turns the list index into a skin number: a first match at index 4 gives skin 5, which leaves 0
// free to mean none.
int Catalogue::boughtSkin() const {
    for (size_t i = 0; i < skins_.size(); ++i)
        if (skins_[i].from == "gems") return int(i + 1);
    return 0;
}

// The pointer leads into the catalogue's own list, so it is not the caller's to free. If two
// entries share an op, the earlier one is returned.
const BoxEntry* Catalogue::box(std::string_view op) const {
    for (const BoxEntry& b : boxes_)
        if (b.op == op) return &b;
    return nullptr;
}

const GemPackEntry* Catalogue::gemPack(std::string_view op) const {
    for (const GemPackEntry& g : gemPacks_)
        if (g.op == op) return &g;
    return nullptr;
}

const PassStepEntry* Catalogue::passStep(int step) const {
    // Checked against the steps actually loaded, so with an empty catalogue even step 1 gives
    // null.
    return step >= 1 && step <= int(pass_.size()) ? &pass_[size_t(step - 1)] : nullptr;
}

void checkCatalogueOnRead() {
    vox::Content::setCatalogueCheck(&checkDoc);
}

}  // namespace game
