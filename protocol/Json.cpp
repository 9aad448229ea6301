// JSON for the API types, without exceptions: readers check each field's type before taking it.
#include "protocol/Json.h"

#include <charconv>
#include <cmath>

namespace voxproto {

namespace {

// Turns the API types into JSON and back. Each fromJson checks that it has an object, then reads
// field by field through the typed readers, stopping at the first failure with a message in
// `error`; by then `out` may be partly filled, so use it only after true. Lists go through
// readList and listJson, which call the item type's own overloads. The dump() functions write
// three answers straight to text without building a Json tree, so their keys must be kept in step
// with toJson and fromJson.
bool objectOrFail(const Json& j, std::string& error) {
    if (j.is_object()) return true;
    error = "expected a JSON object";
    return false;
}

// The pointer leads into `j`, so it is valid only while `j` lives and is not changed.
const Json* field(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

// A missing field and a null one are treated alike. When the field is optional, `out` is left as
// it was, so the caller has to clear it beforehand.
bool readString(const Json& j, const char* key, std::string& out, std::string& error,
                bool required = true) {
    const Json* f = field(j, key);
    if (!f || f->is_null()) {
        if (!required) return true;
        error = std::string("\"") + key + "\" is missing";
        return false;
    }
    if (!f->is_string()) {
        error = std::string("\"") + key + "\" must be a string";
        return false;
    }
    out = f->get_ref<const std::string&>();
    return true;
}

// Integers only: 3.0 is not a score. Unsigned values above the signed range are refused too.
bool readInt(const Json& j, const char* key, std::int64_t& out, std::string& error) {
    const Json* f = field(j, key);
    if (!f || f->is_null()) {
        error = std::string("\"") + key + "\" is missing";
        return false;
    }
    // The parser stores non-negative integers as unsigned and negative ones as signed, so 7 takes
    // this branch and -7 the one below. 9223372036854775808, one above INT64_MAX, is refused here
    // instead of turning negative in the cast.
    if (f->is_number_unsigned()) {
        auto u = f->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) {
            error = std::string("\"") + key + "\" is out of range";
            return false;
        }
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (!f->is_number_integer()) {
        error = std::string("\"") + key + "\" must be an integer";
        return false;
    }
    out = f->get<std::int64_t>();
    return true;
}

// Whole numbers are accepted as well as fractions, so 50 and 50.0 both read as progress. Infinity
// and NaN, which JSON cannot carry, are refused.
bool readNumber(const Json& j, const char* key, double& out, std::string& error) {
    const Json* f = field(j, key);
    if (!f || f->is_null()) {
        error = std::string("\"") + key + "\" is missing";
        return false;
    }
    if (!f->is_number() || !std::isfinite(f->get<double>())) {
        error = std::string("\"") + key + "\" must be a number";
        return false;
    }
    out = f->get<double>();
    return true;
}

// Missing, null and wrongly typed all give the same message; 0 and 1 do not pass for false and
// true.
bool readBool(const Json& j, const char* key, bool& out, std::string& error) {
    const Json* f = field(j, key);
    if (!f || !f->is_boolean()) {
        error = std::string("\"") + key + "\" must be true or false";
        return false;
    }
    out = f->get<bool>();
    return true;
}

// An empty list is accepted, a missing one is not. Reading stops at the first bad item: `out` then
// holds the items before it, and `error` names the item's field, not its place in the list.
template <typename T>
bool readList(const Json& j, const char* key, std::vector<T>& out, std::string& error) {
    const Json* f = field(j, key);
    if (!f || !f->is_array()) {
        error = std::string("\"") + key + "\" must be a list";
        return false;
    }
    out.clear();
    for (const Json& item : *f) {
        T v;
        if (!fromJson(item, v, error)) return false;
        out.push_back(std::move(v));
    }
    return true;
}

template <typename T>
Json listJson(const std::vector<T>& items) {
    // Starting from an explicit array makes an empty list come out as [] and not null.
    Json a = Json::array();
    for (const T& v : items) a.push_back(toJson(v));
    return a;
}

}  // namespace

Json parseBody(std::string_view text) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which is not
    // an object, so every fromJson refuses it through objectOrFail.
    return Json::parse(text.begin(), text.end(), nullptr, false);
}

Json toJson(const ErrorBody& v) {
    // The inner braces become an object because each of their elements is a pair that starts with
    // a string.
    return {{"error", {{"code", v.code}, {"message", v.message}}}};
}
bool fromJson(const Json& j, ErrorBody& out, std::string& error) {
    if (!objectOrFail(j, error)) return false;
    const Json* e = field(j, "error");
    if (!e || !e->is_object()) {
        error = "\"error\" must be an object";
        return false;
    }
    return readString(*e, "code", out.code, error) && readString(*e, "message", out.message, error);
}

Json toJson(const AuthDeviceRequest& v) {
    Json j = {{"device_id", v.deviceId}};
    // An empty name is left out altogether, which the reader takes as no name given.
    if (!v.name.empty()) j["name"] = v.name;
    return j;
}
bool fromJson(const Json& j, AuthDeviceRequest& out, std::string& error) {
    // The optional read below leaves the field alone when it is absent, so without this a reused
    // `out` would keep its previous name.
    out.name.clear();
    return objectOrFail(j, error) && readString(j, "device_id", out.deviceId, error) &&
           readString(j, "name", out.name, error, false);
}

Json toJson(const AuthDeviceAnswer& v) {
    return {{"player_id", v.playerId}, {"token", v.token}, {"expires_at", v.expiresAt}};
}
bool fromJson(const Json& j, AuthDeviceAnswer& out, std::string& error) {
    return objectOrFail(j, error) && readInt(j, "player_id", out.playerId, error) &&
           readString(j, "token", out.token, error) &&
           readInt(j, "expires_at", out.expiresAt, error);
}

Json toJson(const PlayerNameRequest& v) {
    return {{"name", v.name}};
}
// Only the type is checked; the nickname rule is applied separately, by normaliseName.
bool fromJson(const Json& j, PlayerNameRequest& out, std::string& error) {
    return objectOrFail(j, error) && readString(j, "name", out.name, error);
}

Json toJson(const PlayerAnswer& v) {
    return {{"player_id", v.playerId}, {"name", v.name}};
}
bool fromJson(const Json& j, PlayerAnswer& out, std::string& error) {
    return objectOrFail(j, error) && readInt(j, "player_id", out.playerId, error) &&
           readString(j, "name", out.name, error);
}

Json toJson(const RecordSubmit& v) {
    return {{"score", v.score}, {"submission_id", v.submissionId}};
}
// A negative score or an empty submission id passes here, since only types are checked.
// isValidSubmissionId is a separate step.
bool fromJson(const Json& j, RecordSubmit& out, std::string& error) {
    return objectOrFail(j, error) && readInt(j, "score", out.score, error) &&
           readString(j, "submission_id", out.submissionId, error);
}

Json toJson(const RecordAnswer& v) {
    return {{"best", v.best}, {"rank", v.rank}};
}
bool fromJson(const Json& j, RecordAnswer& out, std::string& error) {
    return objectOrFail(j, error) && readInt(j, "best", out.best, error) &&
           readInt(j, "rank", out.rank, error);
}

Json toJson(const LeaderboardEntry& v) {
    return {{"rank", v.rank}, {"player_id", v.playerId}, {"name", v.name}, {"score", v.score}};
}
bool fromJson(const Json& j, LeaderboardEntry& out, std::string& error) {
    return objectOrFail(j, error) && readInt(j, "rank", out.rank, error) &&
           readInt(j, "player_id", out.playerId, error) && readString(j, "name", out.name, error) &&
           readInt(j, "score", out.score, error);
}

Json toJson(const LeaderboardPage& v) {
    Json j = {{"board", v.board}, {"period", v.period}, {"entries", listJson(v.entries)}};
    // The last page carries an explicit null, as dump() writes it too.
    j["next_cursor"] = v.nextCursor ? Json(*v.nextCursor) : Json(nullptr);
    return j;
}
bool fromJson(const Json& j, LeaderboardPage& out, std::string& error) {
    if (!objectOrFail(j, error) || !readString(j, "board", out.board, error) ||
        !readString(j, "period", out.period, error) || !readList(j, "entries", out.entries, error))
        return false;
    std::string cursor;
    // Missing, null and empty cursors all end up as no next page. The text is read into a local
    // first, so an empty one never becomes a cursor.
    out.nextCursor.reset();
    if (!readString(j, "next_cursor", cursor, error, false)) return false;
    if (!cursor.empty()) out.nextCursor = cursor;
    return true;
}

Json toJson(const AroundMe& v) {
    Json j = {{"board", v.board}, {"period", v.period}, {"entries", listJson(v.entries)}};
    j["me"] = v.me ? toJson(*v.me) : Json(nullptr);
    return j;
}
bool fromJson(const Json& j, AroundMe& out, std::string& error) {
    if (!objectOrFail(j, error) || !readString(j, "board", out.board, error) ||
        !readString(j, "period", out.period, error) || !readList(j, "entries", out.entries, error))
        return false;
    // Cleared first, so a reused `out` does not keep an old entry when the player has no record.
    out.me.reset();
    const Json* me = field(j, "me");
    if (me && !me->is_null()) {
        // Read into a local, so out.me is set only when the whole entry was good.
        LeaderboardEntry e;
        if (!fromJson(*me, e, error)) return false;
        out.me = e;
    }
    return true;
}

Json toJson(const AchievementProgress& v) {
    return {{"progress", v.progress}};
}
// The 0..100 range is not checked here: 250 reads as 250.
bool fromJson(const Json& j, AchievementProgress& out, std::string& error) {
    return objectOrFail(j, error) && readNumber(j, "progress", out.progress, error);
}

Json toJson(const Achievement& v) {
    return {{"id", v.id}, {"progress", v.progress}, {"unlocked", v.unlocked}};
}
bool fromJson(const Json& j, Achievement& out, std::string& error) {
    return objectOrFail(j, error) && readString(j, "id", out.id, error) &&
           readNumber(j, "progress", out.progress, error) &&
           readBool(j, "unlocked", out.unlocked, error);
}

Json toJson(const AchievementList& v) {
    return {{"achievements", listJson(v.achievements)}};
}
bool fromJson(const Json& j, AchievementList& out, std::string& error) {
    return objectOrFail(j, error) && readList(j, "achievements", out.achievements, error);
}

Json toJson(const RemoteConfig& v) {
    // An explicit object, so that an empty config is written as {} and passes the reader's
    // is_object check.
    Json values = Json::object();
    for (const auto& [k, val] : v.values) values[k] = val;
    return {{"values", values}};
}
bool fromJson(const Json& j, RemoteConfig& out, std::string& error) {
    if (!objectOrFail(j, error)) return false;
    const Json* values = field(j, "values");
    if (!values || !values->is_object()) {
        error = "\"values\" must be an object";
        return false;
    }
    // The old values go only once the new ones are known to be an object. A value that is not a
    // string still stops the loop halfway, with the earlier keys already stored.
    out.values.clear();
    for (const auto& [k, val] : values->items()) {
        if (!val.is_string()) {
            error = "config value \"" + k + "\" must be a string";
            return false;
        }
        out.values[k] = val.get<std::string>();
    }
    return true;
}

namespace {

// Writes a quoted JSON string. Text that is not valid UTF-8 goes to the library with the replace
// handler, which puts U+FFFD for the bad bytes; its default handler would throw.
void appendString(std::string& out, std::string_view s) {
    if (!isValidUtf8(s)) {
        out += Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    out += '"';
    for (char c : s) {
        // Plain char may be signed, and then the bytes of non-ASCII letters would be negative and
        // count as below 0x20. As unsigned they are copied through unchanged.
        auto u = static_cast<unsigned char>(c);
        if (c == '"')
            out += "\\\"";
        else if (c == '\\')
            out += "\\\\";
        else if (u < 0x20) {
            static const char* hex = "0123456789abcdef";
            switch (c) {
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    out += "\\u00", out += hex[u >> 4], out += hex[u & 15];
            }
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendInt(std::string& out, std::int64_t v) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room and `ec` needs no check. It writes no terminator, hence the append by range.
    char buf[24];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

// Keys are written in alphabetical order, here and in the dump() functions. Only the name goes
// through appendString, as the other fields are integers.
void appendEntry(std::string& out, const LeaderboardEntry& e) {
    out += "{\"name\":";
    appendString(out, e.name);
    out += ",\"player_id\":";
    appendInt(out, e.playerId);
    out += ",\"rank\":";
    appendInt(out, e.rank);
    out += ",\"score\":";
    appendInt(out, e.score);
    out += '}';
}

void appendEntries(std::string& out, const std::vector<LeaderboardEntry>& entries) {
    out += '[';
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) out += ',';
        appendEntry(out, entries[i]);
    }
    out += ']';
}

}  // namespace

// Both fields are integers, so nothing needs escaping.
std::string dump(const RecordAnswer& v) {
    std::string out = "{\"best\":";
    appendInt(out, v.best);
    out += ",\"rank\":";
    appendInt(out, v.rank);
    out += '}';
    return out;
}

std::string dump(const LeaderboardPage& v) {
    std::string out;
    // A rough guess that saves regrowing the string: 10 entries reserve 864 bytes. Longer names
    // only cost a reallocation.
    out.reserve(64 + 80 * v.entries.size());
    out += "{\"board\":";
    appendString(out, v.board);
    out += ",\"entries\":";
    appendEntries(out, v.entries);
    out += ",\"next_cursor\":";
    // The cursor is escaped like any other text, and its absence is written as null, which the
    // reader takes as the last page.
    if (v.nextCursor)
        appendString(out, *v.nextCursor);
    else
        out += "null";
    out += ",\"period\":";
    appendString(out, v.period);
    out += '}';
    return out;
}

std::string dump(const AroundMe& v) {
    std::string out;
    out.reserve(128 + 80 * v.entries.size());
    out += "{\"board\":";
    appendString(out, v.board);
    out += ",\"entries\":";
    appendEntries(out, v.entries);
    out += ",\"me\":";
    // The player's own entry has the same form as those in the list, so one reader serves both.
    if (v.me)
        appendEntry(out, *v.me);
    else
        out += "null";
    out += ",\"period\":";
    appendString(out, v.period);
    out += '}';
    return out;
}

Json toJson(const PromoRedeemedAnswer& v) { return {{"key", v.key}, {"counted", v.counted}}; }
// Both fields are required: an answer without `counted` is refused, not taken as false.
bool fromJson(const Json& j, PromoRedeemedAnswer& out, std::string& error) {
    return objectOrFail(j, error) && readString(j, "key", out.key, error) &&
           readBool(j, "counted", out.counted, error);
}

}  // namespace voxproto
