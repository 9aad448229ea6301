// Command-line parsing from one table of options.
#include "engine/app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace vox {

namespace {
using Value = OptionInfo::Value;

// Matches the whole flag exactly, leading dashes included, and the first entry wins if two share a
// flag. Null means the flag is not in the table, which parseCommandLine reports as an unknown
// option.
const OptionInfo* findOption(const std::string& flag) {
    for (auto& s : optionTable())
        if (s.flag == flag) return &s;
    return nullptr;
}
// An argument as it can be shown on one line: control characters as \xNN.
std::string printable(const std::string& s) {
    std::string out;
    // Taking the bytes as unsigned keeps those from 0x80 up out of the control range, so UTF-8
    // text passes through unchanged, while a newline becomes \x0a.
    for (unsigned char c : s) {
        if (c >= 0x20 && c != 0x7f) {
            out += char(c);
            continue;
        }
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", c);
        out += buf;
    }
    return out;
}
std::string boundText(double v) {
    // The literal itself becomes 2^64 as a double, so a bound made from the largest uint64_t lands
    // here; "%.0f" would print it as 18446744073709551616, one more than the type holds.
    if (v >= 18446744073709551615.0) return "18446744073709551615";  // a double rounds it up
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}
// Plain decimal only: no "inf", "nan", hex, blanks or a sign strtod would also take.
bool decimalText(const std::string& s, bool whole) {
    if (s.empty()) return false;
    for (char c : s) {
        bool digit = c >= '0' && c <= '9';
        // This only filters characters: "1e" gets through and is refused in checkNumber, where
        // strtod stops before the 'e'.
        if (!digit && (whole || (c != '.' && c != 'e' && c != 'E' && c != '-' && c != '+')))
            return false;
    }
    // The first character decides about signs: "1e-3" and ".5" are accepted, "-5" and "+5" are
    // not.
    return (s[0] >= '0' && s[0] <= '9') || (!whole && s[0] == '.');
}
// Checks a numeric option's value; the number in `num` (`whole` too, for whole numbers).
Status checkNumber(const OptionInfo& o, const std::string& text, double& num, uint64_t& whole) {
    bool isWhole = o.value == Value::Whole;
    bool ok = decimalText(text, isWhole);
    if (ok && isWhole) {
        // strtoull leaves errno alone on success, so an old ERANGE would refuse a good number. On
        // overflow it returns the largest uint64_t, which a high maximum could let through, hence
        // the errno test.
        errno = 0;
        char* end = nullptr;
        whole = std::strtoull(text.c_str(), &end, 10);
        ok = errno != ERANGE && end && *end == '\0' && double(whole) <= o.max &&
             double(whole) >= o.min;
        num = double(whole);
    } else if (ok) {
        char* end = nullptr;
        num = std::strtod(text.c_str(), &end);
        // A number too large for a double, such as "1e999", comes back as infinity and fails here.
        ok = end && *end == '\0' && std::isfinite(num) && num >= o.min && num <= o.max;
    }
    if (!ok)
        return Status::failed(o.flag + " needs " + (isWhole ? "a whole number" : "a number") +
                              " from " + boundText(o.min) + " to " + boundText(o.max) + ", not '" +
                              printable(text) + "'");
    return {};
}
}  // namespace

// Arguments are taken left to right, and the first bad one ends parsing; what earlier ones stored
// in `out` stays there.
Status parseCommandLine(int argc, const char* const* argv, Options& out) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        std::string value;
        // Only the first '=' splits, so a value may contain more of them: "--scene=a=b" gives the
        // value "a=b".
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        const OptionInfo* info = findOption(flag);
        if (!info) return Status::failed("unknown option " + printable(flag) + " (see --help)");
        if (!info->arg.empty() && value.empty()) {
            if (i + 1 >= argc) return Status::failed(flag + " needs " + info->arg);
            // Moving `i` on here keeps the loop from reading the value as a flag of its own.
            value = argv[++i];
        }
        double num = 0;
        uint64_t whole = 0;
        if (info->value != Value::Text)
            if (Status number = checkNumber(*info, value, num, whole); !number) return number;
        // The option's own check returns what it needs as text, or an empty string to accept the
        // value.
        if (info->check) {
            if (std::string need = info->check(value); !need.empty())
                return Status::failed(flag + " needs " + need + ", not '" + printable(value) + "'");
        }
        // Flags with a field of their own overwrite it when repeated, except --watch, which
        // collects its values.
        if (flag == "--scene") out.scene = value;
        else if (flag == "--headless") out.headless = true;
        else if (flag == "--help") out.help = true;
        else if (flag == "--version") out.version = true;
        else if (flag == "--data-dir") out.dataDir = value;
        else if (flag == "--content-dir") out.contentDir = value;
        else if (flag == "--watch") out.watch.push_back(value);
        else if (flag == "--frames")
            out.frames = int(whole);
        else if (flag == "--seconds")
            out.seconds = num;
        else if (flag == "--seed")
            out.seed = whole, out.seedGiven = true;
        else {
            // Other options from the table keep a list per flag in the order given; one that takes
            // no argument stores "1" each time.
            out.extra[flag].push_back(info->arg.empty() ? "1" : value);
        }
    }
    return {};
}

std::string usageText() {
    std::ostringstream s;
    s << "Usage: voxarcade [options]\n\nVox Arcade: casual games you play with your voice.\n\nOptions:\n";
    for (auto& o : optionTable()) {
        std::string left = o.flag + (o.arg.empty() ? "" : " " + o.arg);
        s << "  " << left;
        // Pads the left column to 24 characters: "--dump-store" has 12 and gets 12 more. A longer
        // one, such as --render-sprite with its argument, just gets the single space added below.
        for (size_t i = left.size(); i < 24; ++i) s << ' ';
        s << " " << o.help << (o.repeatable ? " (repeatable)" : "") << "\n";
    }
    return s.str();
}

}  // namespace vox
