// The one-line format of the text preference file, PlayerPrefs.txt. Files written by one build
// of the game are read by the next, so the format never changes:
//
//   Mute : True : System.Boolean ; ScoreS : 37 : System.Int32
//
// entries joined by " ; ", each the escaped key, the escaped value text and the type name joined
// by " : ". Escaping turns ":" into "\:", then ";" into "\;"; the backslash itself is left alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace game {

enum class PrefsType { String, Int, Flag, Float, Unsupported };

struct PrefsValue {
    PrefsType type = PrefsType::Int;
    int32_t i = 0;
    bool flag = false;
    float f = 0;
    // The string of a String value; for an Unsupported one the value text as read, kept so that
    // a flush writes it back for a later build that knows its type.
    std::string text;
    std::string unsupportedType;

    static PrefsValue ofInt(int32_t v) {
        PrefsValue p;
        p.type = PrefsType::Int, p.i = v;
        return p;
    }
    static PrefsValue ofFlag(bool v) {
        PrefsValue p;
        p.type = PrefsType::Flag, p.flag = v;
        return p;
    }
    static PrefsValue ofFloat(float v) {
        PrefsValue p;
        p.type = PrefsType::Float, p.f = v;
        return p;
    }
    static PrefsValue ofString(std::string v) {
        PrefsValue p;
        p.type = PrefsType::String, p.text = std::move(v);
        return p;
    }
    bool operator==(const PrefsValue& o) const;
};

struct PrefsEntry {
    std::string key;
    PrefsValue value;
};

// Something the parser had to say about the line (logged by the loader).
struct PrefsNote {
    vox::LogLevel level;
    std::string text;
};

struct PrefsParse {
    std::vector<PrefsEntry> entries;  // in file order; a repeated key keeps its first place
    std::vector<PrefsNote> notes;
};

class PrefsFormat {
  public:
    static constexpr std::string_view kEntrySeparator = " ; ";
    static constexpr std::string_view kFieldSeparator = " : ";

    static std::string escape(std::string_view text);
    static std::string unescape(std::string_view text);
    // The file's first line: everything before the first line break ("\n", "\r" or "\r\n").
    static std::string_view firstLine(std::string_view file);
    // Reads one line. Nothing in it stops the rest: an entry with fewer than three parts or a
    // value that does not read as its type is skipped with a warning, extra parts are dropped
    // with a warning, an unknown type name is an error line and an entry without a value, and
    // a repeated key takes the later value with a warning.
    static PrefsParse parse(std::string_view line);
    static std::string serialize(const std::vector<PrefsEntry>& entries);

    // "System.Int32", "System.Boolean", "System.String", "System.Single", or the unknown name.
    static std::string typeName(const PrefsValue& v);
    // The value text before escaping: "37", "True", "0.5", the string itself.
    static std::string valueText(const PrefsValue& v);
};

}  // namespace game
