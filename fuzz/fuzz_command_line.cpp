// Fuzz target: the command line. The input is split into arguments at NUL bytes; whatever they
// are, parsing gives options or one error line, and never a value the option cannot hold.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/app/Modules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = (vox::registerEngineOptions(), true);
    (void)registered;
    std::vector<std::string> args{"voxarcade"};
    std::string cur;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(cur);
            cur.clear();
        } else {
            cur += char(data[i]);
        }
    }
    args.push_back(cur);
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    vox::Options options;
    vox::Status parsed = vox::parseCommandLine(int(argv.size()), argv.data(), options);
    bool ok = parsed.ok();
    const std::string& error = parsed.message();
    if (!ok && error.empty()) __builtin_trap();
    if (!ok && error.find('\n') != std::string::npos) __builtin_trap();  // one line
    if (ok) {
        if (options.frames < -1) __builtin_trap();
        if (options.seconds != -1 && !(std::isfinite(options.seconds) && options.seconds >= 0 &&
                                       options.seconds <= vox::kMaxSeconds))
            __builtin_trap();
    }
    return 0;
}
