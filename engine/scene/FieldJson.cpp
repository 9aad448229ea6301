// Field values to and from JSON, with the messages designers see for bad values.
#include "engine/scene/FieldJson.h"

#include <cfloat>
#include <cmath>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace vox {

using nlohmann::json;

namespace {
// Field values are read from a JSON object by name, one overload per type, and written back by a
// matching writer. The reader stops at its first failure: later calls do nothing, so the first
// message and its pointer are the ones kept. References are not resolved here but queued with the
// address of the field to fill, which must stay where it is until then; template names are queued
// with the place that names them. Lists of records run a nested reader or writer for each item.
// readFieldText uses the writer to show a single field as JSON text.
std::string fmt(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

bool jsonToFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // 1e39 is a fine double and an infinite float: no field may quietly hold that.
    if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return false;
    // The range was tested on the double because converting a value beyond float's range is
    // undefined in C++. Values too small for a float pass and become 0, as 1e-50 does.
    out = float(d);
    return true;
}

// The output needs room for maxN floats. Elements the array does not have keep the caller's
// values, and after a failure the earlier ones may already be overwritten. The index in bad is set
// for OutOfRange only; [1, 1e39] gives 1.
VecRead readJsonVec(const json& j, float* out, size_t minN, size_t maxN, size_t& bad) {
    if (!j.is_array() || j.size() < minN || j.size() > maxN) return VecRead::Shape;
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return VecRead::Shape;
        if (!jsonToFloat(j[i], out[i])) {
            bad = i;
            return VecRead::OutOfRange;
        }
    }
    return VecRead::Ok;
}

JsonFieldReader::JsonFieldReader(const json& obj, std::string pointer, std::vector<PendingRef>& refs,
                                 std::vector<std::pair<std::string, std::string>>& templates,
                                 Engine* engine)
    : obj_(obj), pointer_(std::move(pointer)), refs_(refs), templates_(templates), engine_(engine) {}

// Null means that the name is absent or that the reader has already failed; either way the field
// keeps its value. Names found are recorded, which lets recordList recognise keys nobody read.
const json* JsonFieldReader::take(std::string_view name) {
    if (failed()) return nullptr;
    auto it = obj_.find(std::string(name));
    if (it == obj_.end()) return nullptr;
    seen_.insert(std::string(name));
    return &*it;
}

void JsonFieldReader::fail(std::string_view name, std::string msg, int index) {
    if (failed()) return;
    // With pointer_ "/a", name "size" and index 2 the result is "/a/size/2"; a negative index
    // leaves off the last part.
    errPtr_ = pointer_ + "/" + std::string(name) + (index >= 0 ? "/" + std::to_string(index) : "");
    message_ = std::move(msg);
}

void JsonFieldReader::field(std::string_view name, bool& v) {
    if (auto* j = take(name)) {
        if (j->is_boolean()) v = j->get<bool>();
        else fail(name, "expected true or false");
    }
}

void JsonFieldReader::field(std::string_view name, int& v, const FieldRange* range) {
    auto* j = take(name);
    if (!j) return;
    if (!j->is_number()) return fail(name, "expected a number");
    double d = j->get<double>();
    // Judged by value, not by spelling: 3.0 is accepted, 3.5 is not. The limits are those of a
    // 32-bit int, so the cast below cannot overflow.
    if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0) return fail(name, "expected a whole number");
    if (range && (d < range->min || d > range->max))
        return fail(name, "out of range (" + fmt(range->min) + " to " + fmt(range->max) + ")");
    v = int(d);
}

void JsonFieldReader::field(std::string_view name, float& v, const FieldRange* range) {
    auto* j = take(name);
    if (!j) return;
    if (!j->is_number()) return fail(name, "expected a number");
    double d = j->get<double>();
    // Both limits are allowed. The comparison uses the double, so with a maximum of 1 the value
    // 1.00000000001 is refused although it would round to 1 as a float.
    if (range && (d < range->min || d > range->max))
        return fail(name, "out of range (" + fmt(range->min) + " to " + fmt(range->max) + ")");
    float f = 0;
    if (!jsonToFloat(*j, f)) return fail(name, kOutOfFloatRange);
    v = f;
}

bool JsonFieldReader::vec(std::string_view name, const json& j, float* out, size_t minN,
                          size_t maxN, const char* shape) {
    size_t bad = 0;
    switch (readJsonVec(j, out, minN, maxN, bad)) {
        case VecRead::Ok:
            return true;
        case VecRead::OutOfRange:
            // A number too large for a float is reported at its own element, a wrong shape at the
            // whole field.
            fail(name, kOutOfFloatRange, int(bad));
            return false;
        case VecRead::Shape:
            break;
    }
    fail(name, shape);
    return false;
}

void JsonFieldReader::field(std::string_view name, std::string& v) {
    if (auto* j = take(name)) {
        if (j->is_string()) v = j->get<std::string>();
        else fail(name, "expected a string");
    }
}

void JsonFieldReader::field(std::string_view name, Vec2& v) {
    if (auto* j = take(name)) {
        float f[2];
        if (vec(name, *j, f, 2, 2, "expected [x, y]")) v = {f[0], f[1]};
    }
}

void JsonFieldReader::field(std::string_view name, Vec3& v) {
    if (auto* j = take(name)) {
        // A pair is accepted and gets z = 0: [3, 4] reads as (3, 4, 0), and the field's former z
        // is not kept.
        float f[3] = {0, 0, 0};
        if (vec(name, *j, f, 2, 3, "expected [x, y, z]")) v = {f[0], f[1], f[2]};
    }
}

namespace {
constexpr const char* kExpectedColour =
    "expected a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a])";
bool readColour(const json& j, Color& v) {
    // The fourth value stays 1 when only three numbers are given, so [1, 0, 0] is opaque red.
    // Components are not limited to 0 to 1.
    float f[4] = {1, 1, 1, 1};
    if (j.is_string()) return Color::parseHex(j.get<std::string>().c_str(), v);
    size_t bad = 0;
    if (readJsonVec(j, f, 3, 4, bad) != VecRead::Ok) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}
}  // namespace

void JsonFieldReader::field(std::string_view name, Color& v) {
    auto* j = take(name);
    if (j && !readColour(*j, v)) fail(name, kExpectedColour);
}

void JsonFieldReader::field(std::string_view name, std::vector<Color>& v) {
    auto* j = take(name);
    if (!j) return;
    if (!j->is_array()) return fail(name, "expected a list of colours");
    // Read aside and moved in once complete, so one bad colour leaves the field's old list whole.
    std::vector<Color> read(j->size());
    for (size_t i = 0; i < j->size(); ++i)
        if (!readColour((*j)[i], read[i])) return fail(name, kExpectedColour, int(i));
    v = std::move(read);
}

bool JsonFieldReader::readRef(const json& j, std::string_view name, int index, PendingRef pending) {
    // Null is valid and queues nothing, so the target keeps what it holds.
    if (j.is_null()) return true;
    // At least one character must follow the sign: "@door" gives the id "door", while "@" alone is
    // refused.
    if (!j.is_string() || j.get<std::string>().size() < 2 || j.get<std::string>()[0] != '@') {
        fail(name, "expected a reference \"@id\"", index);
        return false;
    }
    pending.id = j.get<std::string>().substr(1);
    pending.pointer = pointer_ + "/" + std::string(name) + (index >= 0 ? "/" + std::to_string(index) : "");
    // The entry carries the address of the field to fill. Callers with lists must size them before
    // calling, as growing a vector afterwards could move its elements.
    refs_.push_back(std::move(pending));
    return true;
}

void JsonFieldReader::field(std::string_view name, ObjectHandle& v) {
    if (auto* j = take(name)) readRef(*j, name, -1, PendingRef{.object = &v});
}

void JsonFieldReader::field(std::string_view name, RefBase& v) {
    if (auto* j = take(name)) readRef(*j, name, -1, PendingRef{.ref = &v});
}

void JsonFieldReader::field(std::string_view name, TemplateRef& v) {
    auto* j = take(name);
    // Null leaves the field as it is and queues no template.
    if (!j || j->is_null()) return;
    if (!j->is_string()) return fail(name, "expected a template name");
    v.name = j->get<std::string>();
    templates_.push_back({v.name, pointer_ + "/" + std::string(name)});
}

void JsonFieldReader::field(std::string_view name, EventBindings& v) {
    auto* j = take(name);
    if (!j) return;
    if (!j->is_array()) return fail(name, "expected a list of bindings");
    // Sized once, before the loop, because each queued target keeps the address of its binding.
    v.bindings.assign(j->size(), OpBinding{});
    for (size_t i = 0; i < j->size() && !failed(); ++i) {
        const json& b = (*j)[i];
        OpBinding& out = v.bindings[i];
        // The key "target" must be present, but its value may be null, which readRef accepts.
        // Testing contains first matters: operator[] on a const json must not be given a missing
        // key.
        if (!b.is_object() || !b.contains("op") || !b["op"].is_string() || !b.contains("target"))
            return fail(name, "expected {\"target\": \"@id\", \"op\": \"Name\"}", int(i));
        // Refusing other keys turns a misspelt "args" into a message instead of a silently missing
        // argument.
        for (auto& [k, _] : b.items())
            if (k != "target" && k != "op" && k != "arg" && k != "component")
                return fail(name, "unknown key '" + k + "' in binding", int(i));
        out.op = b["op"].get<std::string>();
        if (b.contains("component")) {
            if (!b["component"].is_string()) return fail(name, "expected a component type name", int(i));
            out.component = b["component"].get<std::string>();
        }
        if (b.contains("arg")) {
            const json& a = b["arg"];
            out.hasArg = true;
            float f = 0;
            // The JSON spelling picks the argument's type: true is a bool, "a" a string, 2 an int
            // and 2.0 a float.
            if (a.is_boolean())
                out.arg = OpArg::ofBool(a.get<bool>());
            else if (a.is_string()) out.arg = OpArg::ofString(a.get<std::string>());
            else if (!a.is_number())
                return fail(name, "expected a number, true/false or a string as argument", int(i));
            else if (!a.is_number_integer()) {
                if (!jsonToFloat(a, f)) return fail(name, kOutOfFloatRange, int(i));
                out.arg = OpArg::ofFloat(f);
            } else if (a.get<double>() < -2147483648.0 || a.get<double>() > 2147483647.0)
                return fail(name, "a whole number out of range (-2147483648 to 2147483647)",
                            int(i));
            else
                out.arg = OpArg::ofInt(a.get<int>());
        }
        // The result is not needed: a bad reference marks the reader as failed, and the loop
        // condition ends the loop.
        readRef(b["target"], name, int(i), PendingRef{.binding = &out});
    }
}

void JsonFieldReader::field(std::string_view name, std::vector<int>& v) {
    auto* j = take(name);
    if (!j) return;
    if (!j->is_array()) return fail(name, "expected a list of whole numbers");
    // Cleared up front, so after a bad entry the list holds the entries before it.
    v.clear();
    for (size_t i = 0; i < j->size(); ++i) {
        const json& e = (*j)[i];
        // Stricter than the single int field: 3.0 is refused here because it is stored as a
        // floating-point number. The limits are compared as doubles, so 4294967296 is refused
        // before get<int>() could narrow it.
        if (!e.is_number_integer() || e.get<double>() < -2147483648.0 ||
            e.get<double>() > 2147483647.0)
            return fail(name, "expected a whole number", int(i));
        v.push_back(e.get<int>());
    }
}

void JsonFieldReader::field(std::string_view name, std::vector<float>& v) {
    auto* j = take(name);
    if (!j) return;
    if (!j->is_array()) return fail(name, "expected a list of numbers");
    v.clear();
    for (size_t i = 0; i < j->size(); ++i) {
        if (!(*j)[i].is_number()) return fail(name, "expected a number", int(i));
        float f = 0;
        // Checked for each entry, so the message points at the number that does not fit.
        if (!jsonToFloat((*j)[i], f)) return fail(name, kOutOfFloatRange, int(i));
        v.push_back(f);
    }
}

void JsonFieldReader::field(std::string_view name, std::vector<std::string>& v) {
    auto* j = take(name);
    if (!j) return;
    if (!j->is_array()) return fail(name, "expected a list of strings");
    v.clear();
    for (size_t i = 0; i < j->size(); ++i) {
        if (!(*j)[i].is_string()) return fail(name, "expected a string", int(i));
        v.push_back((*j)[i].get<std::string>());
    }
}

void JsonFieldReader::field(std::string_view name, std::vector<ObjectHandle>& v) {
    auto* j = take(name);
    if (!j) return;
    if (!j->is_array()) return fail(name, "expected a list of references");
    // One slot for each entry, with null left as an empty handle, so positions match the file:
    // ["@a", null, "@b"] gives three slots with the middle one empty.
    v.assign(j->size(), ObjectHandle{});
    for (size_t i = 0; i < j->size(); ++i)
        if (!readRef((*j)[i], name, int(i), PendingRef{.object = &v[i]})) return;
}

void JsonFieldReader::field(std::string_view name, std::vector<TemplateRef>& v) {
    auto* j = take(name);
    if (!j) return;
    if (!j->is_array()) return fail(name, "expected a list of template names");
    v.assign(j->size(), TemplateRef{});
    for (size_t i = 0; i < j->size(); ++i) {
        // Unlike the single field, a list does not accept null as an entry.
        if (!(*j)[i].is_string()) return fail(name, "expected a template name", int(i));
        v[i].name = (*j)[i].get<std::string>();
        templates_.push_back({v[i].name, pointer_ + "/" + std::string(name) + "/" + std::to_string(i)});
    }
}

void JsonFieldReader::refList(std::string_view name, RefListAccess& v) {
    auto* j = take(name);
    if (!j) return;
    if (!j->is_array()) return fail(name, "expected a list of references");
    // Sized before any address is taken with v.at(i), and not changed afterwards.
    v.resize(j->size());
    for (size_t i = 0; i < j->size(); ++i)
        if (!readRef((*j)[i], name, int(i), PendingRef{.ref = &v.at(i)})) return;
}

void JsonFieldReader::recordList(std::string_view name, RecordListAccess& v) {
    auto* j = take(name);
    if (!j) return;
    if (!j->is_array()) return fail(name, "expected a list of objects");
    // The records must have their final places before the visits, since references inside them are
    // queued by address too.
    v.resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
        const json& item = (*j)[i];
        if (!item.is_object()) return fail(name, "expected an object", int(i));
        std::string at = pointer_ + "/" + std::string(name) + "/" + std::to_string(i);
        // The nested reader starts at the record's own path and shares the two queues, so its
        // errors and references carry full pointers such as "/a/items/2/target".
        JsonFieldReader inner(item, at, refs_, templates_, engine_);
        v.visit(i, inner);
        if (inner.failed()) {
            // Copied directly instead of through fail, which would put this reader's path in front
            // of a pointer that is already complete.
            errPtr_ = inner.errorPointer();
            message_ = inner.errorMessage();
            return;
        }
        // Only after a visit without failure does seen() name every field the record has. A reader
        // that failed stops recording, and good keys after that point would look unknown.
        for (auto& [k, _] : item.items())
            if (!inner.seen().count(k)) {
                errPtr_ = at + "/" + k;
                message_ = "unknown field '" + k + "'";
                return;
            }
    }
}

void JsonFieldReader::choice(std::string_view name, int& v, std::initializer_list<std::string_view> names) {
    auto* j = take(name);
    if (!j) return;
    if (j->is_string()) {
        int i = 0;
        for (std::string_view n : names) {
            if (n == j->get<std::string>()) {
                // The stored value is the position in names: with "a", "b", "c" the text "c"
                // stores 2. Reordering the names changes what a stored number means.
                v = i;
                return;
            }
            ++i;
        }
    }
    // Reached by a value that is not a string as well as by an unknown name; the field keeps its
    // value and the message lists the choices.
    std::string list;
    for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    fail(name, "expected one of: " + list);
}

// ---- writer ---------------------------------------------------------------------------------

static json handleJson(const ObjectHandle& h) {
    // A reference is written as the object's path, not in the "@id" form that readRef expects, and
    // a handle without an object as null.
    Object* o = h.get();
    return o ? json(o->path()) : json(nullptr);
}

void JsonFieldWriter::field(std::string_view name, ObjectHandle& v) { out[std::string(name)] = handleJson(v); }
void JsonFieldWriter::field(std::string_view name, RefBase& v) {
    // getBase() is tested first, so a reference that points at nothing is written as null without
    // asking for its object.
    out[std::string(name)] = v.getBase() ? handleJson(v.object()) : json(nullptr);
}
void JsonFieldWriter::field(std::string_view name, EventBindings& v) {
    json a = json::array();
    // nlohmann turns a braced list of pairs that start with strings into an object, so each
    // binding becomes {"target": ..., "op": ...}.
    for (auto& b : v.bindings) a.push_back({{"target", handleJson(b.target)}, {"op", b.op}});
    out[std::string(name)] = a;
}
void JsonFieldWriter::field(std::string_view name, std::vector<ObjectHandle>& v) {
    json a = json::array();
    for (auto& h : v) a.push_back(handleJson(h));
    out[std::string(name)] = a;
}
void JsonFieldWriter::field(std::string_view name, std::vector<TemplateRef>& v) {
    json a = json::array();
    for (auto& t : v) a.push_back(t.name);
    out[std::string(name)] = a;
}
void JsonFieldWriter::refList(std::string_view name, RefListAccess& v) {
    json a = json::array();
    for (size_t i = 0; i < v.size(); ++i)
        a.push_back(v.at(i).getBase() ? handleJson(v.at(i).object()) : json(nullptr));
    out[std::string(name)] = a;
}

void JsonFieldWriter::field(std::string_view name, std::vector<Color>& v) {
    json a = json::array();
    // Braced numbers become an array, so a colour is written as four numbers even if it was read
    // from hex text or from three.
    for (const Color& c : v) a.push_back({c.r, c.g, c.b, c.a});
    out[std::string(name)] = a;
}

void JsonFieldWriter::recordList(std::string_view name, RecordListAccess& v) {
    json a = json::array();
    for (size_t i = 0; i < v.size(); ++i) {
        // A fresh writer for each record keeps its field names apart from those of its neighbours.
        // It gets the same engine, so values inside are written as they are outside.
        JsonFieldWriter inner(engine_);
        v.visit(i, inner);
        a.push_back(std::move(inner.out));
    }
    out[std::string(name)] = a;
}

void JsonFieldWriter::choice(std::string_view name, int& v, std::initializer_list<std::string_view> names) {
    // An index outside the names is written as the plain number, so a bad value stays visible and
    // names is not read past its end.
    if (v >= 0 && size_t(v) < names.size()) out[std::string(name)] = std::string(names.begin()[v]);
    else out[std::string(name)] = v;
}

bool readFieldText(Component& c, std::string_view name, std::string& out) {
    // An attached component's fields are written for its engine (layer names as names).
    JsonFieldWriter w(c.attached() ? &c.engine() : nullptr);
    // Writes all the component's fields and then picks one, so the cost grows with the component,
    // not with the field asked for.
    c.visitFields(w);
    auto it = w.out.find(std::string(name));
    if (it == w.out.end()) return false;
    // The text is JSON, so a string value comes with its quotes. For an unknown name the function
    // has returned false and left out unchanged.
    out = it->dump();
    return true;
}

}  // namespace vox
