// Command-line parsing from one table of options.
#include "engine/app/CommandLine.h"

#include <cstdlib>
#include <sstream>

namespace vox {

namespace {
const OptionInfo* findOption(const std::string& flag) {
    for (auto& s : optionTable())
        if (s.flag == flag) return &s;
    return nullptr;
}
bool toNumber(const std::string& s, double& out) {
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}
}  // namespace

bool parseCommandLine(int argc, const char* const* argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        std::string value;
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        const OptionInfo* info = findOption(flag);
        if (!info) {
            error = "unknown option " + flag + " (see --help)";
            return false;
        }
        if (!info->arg.empty() && value.empty()) {
            if (i + 1 >= argc) {
                error = flag + " needs " + info->arg;
                return false;
            }
            value = argv[++i];
        }
        double num = 0;
        if (flag == "--scene") out.scene = value;
        else if (flag == "--headless") out.headless = true;
        else if (flag == "--help") out.help = true;
        else if (flag == "--version") out.version = true;
        else if (flag == "--data-dir") out.dataDir = value;
        else if (flag == "--content-dir") out.contentDir = value;
        else if (flag == "--watch") out.watch.push_back(value);
        else if (flag == "--frames" || flag == "--seconds" || flag == "--seed") {
            if (!toNumber(value, num) || num < 0) {
                error = flag + " needs a number, not '" + value + "'";
                return false;
            }
            if (flag == "--frames") out.frames = int(num);
            else if (flag == "--seconds") out.seconds = num;
            else out.seed = uint64_t(num), out.seedGiven = true;
        } else {
            out.extra[flag].push_back(info->arg.empty() ? "1" : value);
        }
    }
    return true;
}

std::string usageText() {
    std::ostringstream s;
    s << "Usage: voxarcade [options]\n\nVox Arcade: casual games you play with your voice.\n\nOptions:\n";
    for (auto& o : optionTable()) {
        std::string left = o.flag + (o.arg.empty() ? "" : " " + o.arg);
        s << "  " << left;
        for (size_t i = left.size(); i < 24; ++i) s << ' ';
        s << " " << o.help << (o.repeatable ? " (repeatable)" : "") << "\n";
    }
    return s.str();
}

}  // namespace vox
