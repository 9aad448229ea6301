// The options of the command line as the subsystems see them: each module adds the options it
// understands to one table at start, and reads their values from the parsed `Options`.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vox {

struct OptionInfo {
    // What the value must be. A number outside [min, max], not finite or not a number at all is
    // refused while parsing, so no option is ever quietly read as something else.
    enum class Value { Text, Whole, Number };

    std::string flag;  // "--screenshot"
    std::string arg;   // "FILE.png"; empty for a switch
    std::string help;
    bool repeatable = false;
    Value value = Value::Text;
    double min = 0;
    double max = 0;
    // A check of a text value: what the value must be ("an http:// address"), or empty when it
    // is fine. Unset: any text.
    std::function<std::string(const std::string&)> check;
};

// The longest headless run in frames, and in seconds of 1/60 s frames.
inline constexpr int kMaxFrames = 2147483647;
inline constexpr double kMaxSeconds = 35791394;

struct Options {
    std::string scene;  // empty: the first scene of the index
    bool headless = false;
    int frames = -1;
    double seconds = -1;
    uint64_t seed = 1;
    bool seedGiven = false;  // --seed was on the command line
    std::string dataDir;
    std::string contentDir;
    std::vector<std::string> watch;
    bool help = false;
    bool version = false;
    // Values of subsystem options, by flag ("--mic-file" → {"hum.wav"}); switches hold "1".
    std::map<std::string, std::vector<std::string>> extra;

    bool has(const std::string& flag) const { return extra.count(flag) > 0; }
    std::string value(const std::string& flag, const std::string& fallback = "") const {
        auto it = extra.find(flag);
        return it == extra.end() || it->second.empty() ? fallback : it->second.back();
    }
};

// Adds an option understood by a subsystem (ignored if the flag is already known).
void registerOption(OptionInfo info);
const std::vector<OptionInfo>& optionTable();

}  // namespace vox
