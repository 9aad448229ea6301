// Reading and writing the text preference file's line.
#include "game/shell/PrefsFormat.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace game {

namespace {

// Converts between the one-line preference text and a list of typed entries. On the way in,
// firstLine cuts the line out of the file and parse splits it into entries and fields, unescapes
// them and converts each value by its type name. On the way out, serialize runs the same steps
// backwards through valueText, typeName and escape. Nothing is shared between calls, and problems
// come back as notes beside the entries instead of stopping the read. Splitting has to come before
// unescaping, since an unescaped text may itself contain a separator.
std::string replaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (true) {
        size_t at = text.find(from, pos);
        if (at == std::string_view::npos) break;
        out.append(text.substr(pos, at - pos)).append(to);
        // Continues in the source after the match, so the inserted text is not searched again;
        // otherwise replacing ":" with "\:" would find its own colon forever.
        pos = at + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

// Splits on `sep`, keeping empty pieces ("a ; ; b" is three pieces).
std::vector<std::string_view> split(std::string_view text, std::string_view sep) {
    std::vector<std::string_view> out;
    size_t pos = 0;
    while (true) {
        size_t at = text.find(sep, pos);
        if (at == std::string_view::npos) break;
        out.push_back(text.substr(pos, at - pos));
        pos = at + sep.size();
    }
    // The tail is added even when it is empty, so the result has at least one piece: empty text
    // gives one empty piece.
    out.push_back(text.substr(pos));
    return out;
}

// The number readers accept blanks around the text, as the files of earlier builds may have them.
std::string_view trim(std::string_view s) {
    const char* blanks = " \t";
    size_t a = s.find_first_not_of(blanks);
    if (a == std::string_view::npos) return {};
    // Cannot fail here, because a non-blank character was found above.
    size_t b = s.find_last_not_of(blanks);
    return s.substr(a, b - a + 1);
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Folds ASCII letters only, which keeps the comparison independent of the locale.
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool readInt(std::string_view s, int32_t& out) {
    s = trim(s);
    // from_chars takes a minus but no plus, so one plus is dropped first: "+37" reads as 37.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text has to be used: "37x" stops at the x and fails, and 2147483648 fails as out
    // of range for 32 bits.
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

bool readFlag(std::string_view s, bool& out) {
    s = trim(s);
    if (equalsNoCase(s, "true")) return out = true, true;
    if (equalsNoCase(s, "false")) return out = false, true;
    return false;
}

bool readFloat(std::string_view s, float& out) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    // The names the platform writes for the special values ("inf" and "nan" read by from_chars).
    bool negative = !s.empty() && s.front() == '-';
    std::string_view body = negative ? s.substr(1) : s;
    if (equalsNoCase(body, "infinity")) {
        out = negative ? -std::numeric_limits<float>::infinity()
                       : std::numeric_limits<float>::infinity();
        return true;
    }
    // Reads with a dot as the decimal point whatever the locale, and takes exponents, so "1e3" is
    // 1000, while "1e39" is too large for a float and fails.
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

const char* kInt = "System.Int32";
const char* kFlag = "System.Boolean";
const char* kString = "System.String";
const char* kFloat = "System.Single";

}  // namespace

// Compares just the fields that the type uses, so leftovers in the others do not matter. The type
// comes first: Int 1 and Flag true are different values.
bool PrefsValue::operator==(const PrefsValue& o) const {
    if (type != o.type) return false;
    switch (type) {
        case PrefsType::Int:
            return i == o.i;
        case PrefsType::Flag:
            return flag == o.flag;
        // Exact (so -0 and 0 differ), except that every NaN is one value: the file has
        // one word for them all.
        case PrefsType::Float:
            if (std::isnan(f) || std::isnan(o.f)) return std::isnan(f) && std::isnan(o.f);
            return f == o.f && std::signbit(f) == std::signbit(o.f);
        case PrefsType::String:
            return text == o.text;
        case PrefsType::Unsupported:
            return text == o.text && unsupportedType == o.unsupportedType;
    }
    return false;
}

// Puts a backslash before each colon and semicolon, so neither separator can occur inside a field:
// "a : b" becomes "a \: b", which no longer contains " : ".
std::string PrefsFormat::escape(std::string_view text) {
    return replaceAll(replaceAll(text, ":", "\\:"), ";", "\\;");
}

// Takes away one backslash before each colon or semicolon and leaves other backslashes alone,
// which exactly undoes escape.
std::string PrefsFormat::unescape(std::string_view text) {
    return replaceAll(replaceAll(text, "\\:", ":"), "\\;", ";");
}

std::string_view PrefsFormat::firstLine(std::string_view file) {
    // A text editor may put a UTF-8 byte-order mark at the start when the file is edited by
    // hand; it is not part of the first key.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // substr clamps to the text's length, so a file shorter than the mark is simply unequal to it.
    if (file.substr(0, kBom.size()) == kBom) file.remove_prefix(kBom.size());
    // Stopping at "\r" as well matters for files with "\r\n" breaks: a leftover "\r" would stick
    // to the last type name and make it unknown.
    size_t end = file.find_first_of("\r\n");
    return end == std::string_view::npos ? file : file.substr(0, end);
}

std::string PrefsFormat::typeName(const PrefsValue& v) {
    switch (v.type) {
        case PrefsType::Int:
            return kInt;
        case PrefsType::Flag:
            return kFlag;
        case PrefsType::Float:
            return kFloat;
        case PrefsType::String:
            return kString;
        case PrefsType::Unsupported:
            return v.unsupportedType;
    }
    return {};
}

std::string PrefsFormat::valueText(const PrefsValue& v) {
    switch (v.type) {
        case PrefsType::Int:
            return std::to_string(v.i);
        case PrefsType::Flag:
            return v.flag ? "True" : "False";
        case PrefsType::Float: {
            if (std::isnan(v.f)) return "NaN";
            if (std::isinf(v.f)) return v.f < 0 ? "-Infinity" : "Infinity";
            // The shortest text that reads back as the very same float.
            char buf[32];
            auto res = std::to_chars(buf, buf + sizeof buf, v.f);
            // to_chars writes no terminating zero, so the end pointer sets the length.
            return std::string(buf, res.ptr);
        }
        case PrefsType::String:
        case PrefsType::Unsupported:
            return v.text;
    }
    return {};
}

// Entries are handled in order, and each one either joins the list, replaces the value of an
// earlier one with the same key, or is skipped with a note.
PrefsParse PrefsFormat::parse(std::string_view line) {
    PrefsParse out;
    if (line.empty()) return out;  // an empty table; the loader says so
    // Maps a key to its index in out.entries; an index stays valid when the vector grows, where a
    // pointer might not.
    std::unordered_map<std::string, size_t> at;
    auto warn = [&](std::string text) {
        out.notes.push_back({vox::LogLevel::Warning, std::move(text)});
    };
    int n = 0;
    // A separator at the end of the line yields one more, empty piece, which has 1 part and is
    // skipped with a warning.
    for (std::string_view piece : split(line, kEntrySeparator)) {
        std::string where = "entry " + std::to_string(++n);
        std::vector<std::string_view> parts = split(piece, kFieldSeparator);
        if (parts.size() < 3) {
            warn(where + " has " + std::to_string(parts.size()) +
                 (parts.size() == 1 ? " part" : " parts") + " instead of three; skipped it");
            continue;
        }
        if (parts.size() > 3)
            warn(where + " has " + std::to_string(parts.size()) + " parts; used the first three");

        PrefsEntry e;
        e.key = unescape(parts[0]);
        std::string text = unescape(parts[1]);
        // Taken as it stands, neither trimmed nor unescaped, so a stray blank after "System.Int32"
        // makes it an unknown type.
        std::string_view type = parts[2];
        bool ok = true;
        if (type == kString) {
            e.value = PrefsValue::ofString(text);
        } else if (type == kInt) {
            // The comma comes after the assignment, so `ok` holds the result of the read and the
            // type is set either way.
            ok = readInt(text, e.value.i), e.value.type = PrefsType::Int;
        } else if (type == kFlag) {
            ok = readFlag(text, e.value.flag), e.value.type = PrefsType::Flag;
        } else if (type == kFloat) {
            ok = readFloat(text, e.value.f), e.value.type = PrefsType::Float;
        } else {
            // `ok` stays true here, so the entry is kept and serialize can write its text and type
            // name back.
            out.notes.push_back({vox::LogLevel::Error, "Unsupported type: " + std::string(type)});
            e.value.type = PrefsType::Unsupported;
            e.value.text = text;
            e.value.unsupportedType = std::string(type);
        }
        // This comes before the duplicate check, so a repeated key with an unreadable value leaves
        // the earlier value in force.
        if (!ok) {
            std::string why = where;
            why.append(" (\"").append(e.key).append("\"): \"").append(text).append("\" is not a ");
            why.append(type).append("; skipped it");
            warn(std::move(why));
            continue;
        }
        // Only the value is replaced. With Mute, Score, Mute the list stays Mute, Score, and Mute
        // holds the third entry's value.
        if (auto it = at.find(e.key); it != at.end()) {
            warn(where + ": the key \"" + e.key + "\" appears again; the later value is used");
            out.entries[it->second].value = std::move(e.value);
            continue;
        }
        // Records the index the entry is about to get, and copies the key before the move below
        // empties it.
        at.emplace(e.key, out.entries.size());
        out.entries.push_back(std::move(e));
    }
    return out;
}

std::string PrefsFormat::serialize(const std::vector<PrefsEntry>& entries) {
    std::string out;
    for (const PrefsEntry& e : entries) {
        // An entry adds its field separators even when key and value are empty, so `out` is empty
        // only before the first one.
        if (!out.empty()) out += kEntrySeparator;
        out += escape(e.key);
        out += kFieldSeparator;
        out += escape(valueText(e.value));
        out += kFieldSeparator;
        out += typeName(e.value);
    }
    return out;
}

}  // namespace game
