// Writing out the repeat entries of a scene or template file.
#include "engine/scene/Repeat.h"

#include <cctype>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/JsonRead.h"

namespace vox {

using nlohmann::json;

namespace {

// A list element of this shape is written out as copies. The count isn't checked here: an entry
// with a bad "repeat" still counts as one, so that repeat() can report the mistake.
bool isRepeat(const json& v) {
    return v.is_object() && v.contains("repeat");
}

// Searches to any depth and stops at the first match. It also finds an object with a "repeat" key
// in a place where value() does not expand it; the document is then rebuilt with that object kept
// as it is.
bool hasRepeat(const json& v) {
    if (isRepeat(v)) return true;
    if (v.is_array()) {
        for (const json& e : v)
            if (hasRepeat(e)) return true;
    } else if (v.is_object()) {
        for (const auto& [k, e] : v.items())
            if (hasRepeat(e)) return true;
    }
    return false;
}

// One placeholder's value: the copy's number or a field of its catalogue entry.
struct Var {
    // The name is compared exactly with the text between the braces. The value keeps its JSON
    // type, which lets "{=n}" yield a number while "{n}" yields text.
    std::string name;
    json value;
};

// Walks the input recursively and builds the expanded output beside it. value() hands repeat
// entries to repeat(), which pushes placeholders onto vars_ and calls value() again for each copy,
// so repeats nest. A method that returns false has already set `error`, and its output may be half
// filled.
class Expander {
  public:
    // The catalogue is borrowed and has to outlive the expander. It may be null: counted repeats
    // still work, and a list asked for by name is reported as not found.
    Expander(const json* catalogue, std::string file) : catalogue_(catalogue), file_(std::move(file)) {}

    bool value(const json& in, const std::string& ptr, json& out) {
        if (in.is_string()) return text(in.get<std::string>(), ptr, out);
        if (in.is_array()) {
            out = json::array();
            for (size_t i = 0; i < in.size(); ++i) {
                std::string p = ptr + "/" + std::to_string(i);
                if (isRepeat(in[i])) {
                    std::vector<json> copies;
                    // Copies take the place of their entry, so [a, repeat of 2, b] becomes [a,
                    // copy 1, copy 2, b]. A count of 0 simply removes the entry. Error pointers
                    // keep using the index in the source, not the one in the output.
                    if (!repeat(in[i], p, copies)) return false;
                    for (json& c : copies) out.push_back(std::move(c));
                } else {
                    json e;
                    if (!value(in[i], p, e)) return false;
                    out.push_back(std::move(e));
                }
            }
            return true;
        }
        if (in.is_object()) {
            out = json::object();
            for (const auto& [k, v] : in.items()) {
                std::string p = ptr + "/" + jsonPointerKey(k);
                // Under a key, a repeat needs a brace in that key, because without a placeholder
                // the copies would all claim the same name. With a plain key, an object holding
                // "repeat" is read as an ordinary object.
                if (isRepeat(v) && k.find('{') != std::string::npos) {
                    if (!keyFamily(k, v, p, out)) return false;
                    continue;
                }
                std::string key;
                if (!substitute(k, p, key)) return false;
                // The parser has checked the keys as written, but filling in placeholders can make
                // two of them equal: inside copy 2, "Lock{n}" and "Lock2" both become "Lock2".
                if (out.contains(key)) return fail(p, "the key \"" + key + "\" is given twice");
                if (!value(v, p, out[key])) return false;
            }
            return true;
        }
        // Numbers, booleans and null hold no placeholders and are copied unchanged.
        out = in;
        return true;
    }

    // Meaningful after value() has returned false. Its pointer refers to the source document,
    // before expansion.
    LoadError error;

  private:
    bool fail(const std::string& ptr, std::string message) {
        error = {file_, ptr, std::move(message)};
        return false;
    }

    // The copies of one repeat entry, each with its placeholders filled in.
    bool repeat(const json& rule, const std::string& ptr, std::vector<json>& copies) {
        // A misspelt option is refused instead of being silently ignored. This and the checks
        // below run before the first copy is made, so a bad rule is reported even when its count
        // is 0.
        for (const auto& [k, v] : rule.items())
            if (k != "repeat" && k != "copy" && k != "as" && k != "grid" && k != "each" &&
                k != "by" && k != "kinds" && k != "where")
                return fail(ptr + "/" + jsonPointerKey(k), "unknown key");
        // Beyond giving a clear message, this protects the reads of rule["copy"] below: indexing a
        // const nlohmann object requires the key to exist. The other options are tested with
        // contains() for the same reason.
        if (!rule.contains("copy")) return fail(ptr + "/copy", "expected what to repeat");
        const json& times = rule["repeat"];
        const json* list = nullptr;
        int count = 0;
        // A count has to be written as an integer; 3.0 is a float to nlohmann and falls through to
        // the error at the end.
        if (times.is_number_integer()) {
            int64_t c = times.get<int64_t>();
            if (c < 0 || c > kMaxRepeat)
                return fail(ptr + "/repeat",
                            "expected 0 to " + std::to_string(kMaxRepeat) + " copies");
            count = int(c);
        } else if (times.is_string()) {
            const std::string& name = times.get<std::string>();
            list = findList(name);
            if (!list) return fail(ptr + "/repeat", "no list '" + name + "' in the catalogue");
            if (list->size() > size_t(kMaxRepeat))
                return fail(ptr + "/repeat", "more than " + std::to_string(kMaxRepeat) +
                                                 " entries in the list '" + name + "'");
            count = int(list->size());
        } else {
            return fail(ptr + "/repeat", "expected a number of copies or a catalogue list");
        }
        // Nested repeats that both use the default name hide the outer number, since find() takes
        // the innermost. Giving one of them another name with "as" keeps both reachable.
        std::string as = "n";
        if (rule.contains("as")) {
            if (!rule["as"].is_string() || !identifier(rule["as"].get<std::string>()))
                return fail(ptr + "/as", "expected a placeholder name");
            as = rule["as"].get<std::string>();
        }
        Grid grid;
        if (rule.contains("grid") && !readGrid(rule["grid"], ptr + "/grid", grid)) return false;
        if (rule.contains("each")) {
            const json& each = rule["each"];
            if (!each.is_object()) return fail(ptr + "/each", "expected changes by copy number");
            for (const auto& [k, v] : each.items()) {
                int n = number(k);
                // The range is that of the whole list, before "where" picks from it: with 5
                // entries "5" is accepted and "6" is refused, however many entries are chosen.
                if (n < 1 || n > count)
                    return fail(ptr + "/each/" + jsonPointerKey(k),
                                "no copy " + k + " (there are " + std::to_string(count) + ")");
                if (!v.is_object()) return fail(ptr + "/each/" + jsonPointerKey(k), "expected an object");
            }
        }
        const json* kinds = nullptr;
        std::string by;
        if (rule.contains("by") || rule.contains("kinds")) {
            if (!rule.contains("by") || !rule["by"].is_string())
                return fail(ptr + "/by", "expected the field of the entry that picks its kind");
            if (!rule.contains("kinds") || !rule["kinds"].is_object())
                return fail(ptr + "/kinds", "expected changes by kind");
            if (!list) return fail(ptr + "/by", "only copies of a catalogue list have kinds");
            by = rule["by"].get<std::string>();
            kinds = &rule["kinds"];
            for (const auto& [k, v] : kinds->items())
                if (!v.is_object()) return fail(ptr + "/kinds/" + jsonPointerKey(k), "expected an object");
        }
        const json* where = nullptr;
        if (rule.contains("where")) {
            where = &rule["where"];
            if (!where->is_object()) return fail(ptr + "/where", "expected the fields an entry must have");
            if (!list) return fail(ptr + "/where", "only copies of a catalogue list are chosen");
        }
        for (int n = 1; n <= count; ++n) {
            // A skipped entry still uses up its number. If "where" keeps entries 1 and 3, their
            // copies have n = 1 and n = 3, the grid leaves cell 2 empty, and "each" addresses the
            // second of them as "3". Entries that are not objects are dropped.
            if (where) {
                const json& entry = (*list)[size_t(n - 1)];
                bool chosen = entry.is_object();
                for (const auto& [k, v] : where->items())
                    chosen = chosen && entry.contains(k) && entry[k] == v;
                if (!chosen) continue;
            }
            size_t pushed = 0;
            vars_.push_back({as, json(n)});
            ++pushed;
            if (list) {
                const json& entry = (*list)[size_t(n - 1)];
                // Only simple values become placeholders; an entry's arrays and objects are left
                // out. They are pushed after the copy's number, so a field with the same name as
                // the number hides it.
                if (entry.is_object())
                    for (const auto& [k, v] : entry.items())
                        if (v.is_primitive()) {
                            vars_.push_back({k, v});
                            ++pushed;
                        }
            }
            json copy;
            bool ok = value(rule["copy"], ptr + "/copy", copy);
            if (ok && grid.on) {
                if (!copy.is_object()) {
                    ok = fail(ptr + "/grid", "only objects are placed on a grid");
                } else {
                    // Cells fill row by row. With 3 columns, at [10, 20] and step [100, 50], copy
                    // 5 has i = 4, so column 1 and row 1, and lands at [110, 70]. Without columns
                    // everything stays in one row. Any "position" the copy had is replaced.
                    int i = n - 1;
                    int col = grid.columns > 0 ? i % grid.columns : i;
                    int row = grid.columns > 0 ? i / grid.columns : 0;
                    copy["position"] = json::array(
                        {grid.at[0] + col * grid.step[0], grid.at[1] + row * grid.step[1]});
                }
            }
            // The order decides who wins: the grid first, then the kind's changes, then those of
            // the single copy, so a later step can override an earlier one, the position included.
            // A kind with no entry in "kinds" leaves the copy as it is.
            if (ok && kinds) {
                const json& entry = (*list)[size_t(n - 1)];
                const json* kind = entry.is_object() && entry.contains(by) ? &entry[by] : nullptr;
                if (kind && kind->is_string() && kinds->contains(kind->get<std::string>())) {
                    std::string name = kind->get<std::string>();
                    json change;
                    ok = value((*kinds)[name], ptr + "/kinds/" + jsonPointerKey(name), change);
                    if (ok) merge(copy, change);
                }
            }
            if (ok && rule.contains("each")) {
                std::string key = std::to_string(n);
                if (rule["each"].contains(key)) {
                    json change;
                    // The change is expanded while this copy's placeholders are still in place, so
                    // it can use them just as "copy" does.
                    ok = value(rule["each"][key], ptr + "/each/" + key, change);
                    if (ok) merge(copy, change);
                }
            }
            // Runs on failure too, and removes exactly what this copy pushed, leaving the
            // placeholders of any enclosing repeat untouched.
            vars_.resize(vars_.size() - pushed);
            if (!ok) return false;
            copies.push_back(std::move(copy));
        }
        return true;
    }

    // A list of the catalogue by name ("skins"), or anywhere in it by JSON pointer
    // ("/boxes/0/rewards").
    const json* findList(const std::string& name) const {
        // A null result means that no such list exists, whether the catalogue is absent, a step of
        // the path fails, or the value found is not an array.
        if (!catalogue_ || !catalogue_->is_object()) return nullptr;
        const json* at = catalogue_;
        if (name.empty() || name[0] != '/') {
            at = catalogue_->contains(name) ? &(*catalogue_)[name] : nullptr;
        } else {
            size_t i = 1;
            while (at && i <= name.size()) {
                size_t end = name.find('/', i);
                if (end == std::string::npos) end = name.size();
                std::string part = name.substr(i, end - i);
                // "~1" is undone before "~0", the reverse of how keys are escaped. The part "~01"
                // thus gives "~1"; in the other order it would wrongly end up as "/".
                for (size_t t = 0; (t = part.find("~1", t)) != std::string::npos;) part.replace(t, 2, "/");
                for (size_t t = 0; (t = part.find("~0", t)) != std::string::npos;) part.replace(t, 2, "~");
                if (at->is_object()) {
                    at = at->contains(part) ? &(*at)[part] : nullptr;
                } else if (at->is_array()) {
                    int k = number(part);
                    at = k >= 0 && size_t(k) < at->size() ? &(*at)[size_t(k)] : nullptr;
                } else {
                    at = nullptr;
                }
                i = end + 1;
            }
        }
        return at && at->is_array() ? at : nullptr;
    }

    // "Lock{n}": {"repeat": …, "copy": "@lock{n}"}: one key per copy.
    bool keyFamily(const std::string& pattern, const json& rule, const std::string& ptr, json& out) {
        if (!rule.contains("copy")) return fail(ptr + "/copy", "expected what to repeat");
        // Here the copy is the wrapper, and a position would land beside the key instead of in the
        // object under it.
        if (rule.contains("grid")) return fail(ptr + "/grid", "only objects are placed on a grid");
        json wrapped = rule;
        wrapped["copy"] = json::object({{pattern, rule["copy"]}});
        std::vector<json> copies;
        if (!repeat(wrapped, ptr, copies)) return false;
        for (json& c : copies)
            for (auto& [k, v] : c.items()) {
                if (out.contains(k)) return fail(ptr, "the key \"" + k + "\" is given twice");
                out[k] = std::move(v);
            }
        return true;
    }

    struct Grid {
        bool on = false;
        // Zero stands for no wrapping; readGrid() accepts 1 or more, so repeat() does not divide
        // by zero.
        int columns = 0;
        double at[2] = {0, 0};
        double step[2] = {0, 0};
    };

    bool readGrid(const json& g, const std::string& ptr, Grid& grid) {
        if (!g.is_object()) return fail(ptr, "expected {\"columns\", \"at\", \"step\"}");
        for (const auto& [k, v] : g.items()) {
            std::string p = ptr + "/" + jsonPointerKey(k);
            if (k == "columns") {
                if (!v.is_number_integer() || v.get<int64_t>() < 1 || v.get<int64_t>() > kMaxRepeat)
                    return fail(p, "expected a number of columns");
                grid.columns = int(v.get<int64_t>());
            } else if (k == "at" || k == "step") {
                if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                    return fail(p, "expected [x, y]");
                double* to = k == "at" ? grid.at : grid.step;
                to[0] = v[0].get<double>();
                to[1] = v[1].get<double>();
            } else {
                return fail(p, "unknown key");
            }
        }
        // Set last, once every key has been accepted. An empty {} is a valid grid: with the
        // defaults it puts every copy at [0, 0].
        grid.on = true;
        return true;
    }

    // Changes merged in as a template copy takes them: objects key by key, children by name,
    // components by type; anything else is replaced.
    static void merge(json& base, const json& change) {
        if (!base.is_object() || !change.is_object()) {
            base = change;
            return;
        }
        for (const auto& [k, v] : change.items()) {
            if ((k == "children" || k == "components") && v.is_array() && base.contains(k) &&
                base[k].is_array()) {
                const char* by = k == "children" ? "name" : "type";
                // A match is merged into the first element with that name or type; an element
                // without a match, or without the field, is appended. For example, a change to the
                // child "Icon" edits the existing "Icon" and leaves its siblings alone.
                for (const json& e : v) {
                    json* same = nullptr;
                    if (e.is_object() && e.contains(by))
                        for (json& b : base[k])
                            if (b.is_object() && b.contains(by) && b[by] == e[by]) {
                                same = &b;
                                break;
                            }
                    if (same)
                        merge(*same, e);
                    else
                        base[k].push_back(e);
                }
            } else if (v.is_object() && base.contains(k) && base[k].is_object()) {
                merge(base[k], v);
            } else {
                base[k] = v;
            }
        }
    }

    // Letters, digits and underscores; a leading digit is allowed. The cast matters because
    // isalnum() is undefined for negative char values, which the bytes of UTF-8 text can be.
    static bool identifier(const std::string& s) {
        if (s.empty()) return false;
        for (char c : s)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        return true;
    }

    // Plain decimal digits, or -1 for anything else, signs and spaces included. Six digits at most
    // keep the result within 999999, so the sum cannot overflow.
    static int number(const std::string& s) {
        if (s.empty() || s.size() > 6) return -1;
        int n = 0;
        for (char c : s) {
            if (c < '0' || c > '9') return -1;
            n = n * 10 + (c - '0');
        }
        return n;
    }

    // Searches from the back, so the innermost repeat wins. The pointer is valid until vars_ next
    // changes.
    const Var* find(const std::string& name) const {
        for (size_t i = vars_.size(); i-- > 0;)
            if (vars_[i].name == name) return &vars_[i];
        return nullptr;
    }

    // Fills in the placeholders of a string; outside any copy a string is left as it is.
    bool substitute(const std::string& in, const std::string& ptr, std::string& out) {
        out.clear();
        if (vars_.empty() || in.find('{') == std::string::npos) {
            out = in;
            return true;
        }
        for (size_t i = 0; i < in.size();) {
            size_t open = in.find('{', i);
            if (open == std::string::npos) {
                out.append(in, i, std::string::npos);
                break;
            }
            size_t close = in.find('}', open);
            std::string name = close == std::string::npos ? "" : in.substr(open + 1, close - open - 1);
            // An unclosed brace gives an empty name and ends up here too. Only the brace itself is
            // passed over, so a placeholder further on is still found: "{a {n}" in copy 3 becomes
            // "{a 3".
            if (!identifier(name)) {  // a brace of the text's own
                out.append(in, i, open + 1 - i);
                i = open + 1;
                continue;
            }
            const Var* var = find(name);
            // Inside a copy, any braces around a valid name must be a placeholder; an unknown one
            // is an error and is not kept as text.
            if (!var) return fail(ptr, "no placeholder {" + name + "} in this copy");
            out.append(in, i, open - i);
            // dump() would put quotes around a string, so strings are added directly; a number 3
            // becomes "3" and true becomes "true". The inserted text is not searched for further
            // placeholders.
            out += var->value.is_string() ? var->value.get<std::string>() : var->value.dump();
            i = close + 1;
        }
        return true;
    }

    bool text(const std::string& in, const std::string& ptr, json& out) {
        // "{=price}" alone is the value itself: a number stays a number.
        if (!vars_.empty() && in.size() > 3 && in.compare(0, 2, "{=") == 0 && in.back() == '}') {
            // Drops the two leading characters and the closing brace: "{=price}" has 8 characters,
            // and the 5 from index 2 are "price". In the middle of a longer string this form is
            // not recognised and stays as written.
            std::string name = in.substr(2, in.size() - 3);
            if (identifier(name)) {
                const Var* var = find(name);
                if (!var) return fail(ptr, "no placeholder {" + name + "} in this copy");
                out = var->value;
                return true;
            }
        }
        std::string s;
        if (!substitute(in, ptr, s)) return false;
        out = std::move(s);
        return true;
    }

    const json* catalogue_;
    std::string file_;
    // Used as a stack: empty outside any copy, with the innermost repeat's placeholders at the
    // end.
    std::vector<Var> vars_;
};

}  // namespace

JsonDoc expandRepeats(std::shared_ptr<const json> doc, const json* catalogue,
                      const std::string& file) {
    // With nothing to expand, the same shared document is returned without copying. Otherwise a
    // new one is built and the original stays unchanged. A null document is passed through.
    if (!doc || !hasRepeat(*doc)) return doc;
    Expander x(catalogue, file);
    auto out = std::make_shared<json>();
    if (!x.value(*doc, "", *out)) return x.error;
    return std::shared_ptr<const json>(std::move(out));
}

}  // namespace vox
