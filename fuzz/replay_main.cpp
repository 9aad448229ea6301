// Plain driver for the fuzz targets when libFuzzer is not in the build: feeds every file of the
// given folders (or the files themselves) to the target once, so the seed corpus and every crash
// found so far run as a test. A folder or file that is missing, or a corpus with nothing in it,
// fails the run: a replay of nothing proves nothing.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/FileRead.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

static bool runFile(const std::filesystem::path& p) {
    vox::FileBytes file = vox::readWholeFile(p.string());
    if (!file.ok()) {
        std::fprintf(stderr, "replay: %s: %s\n", p.string().c_str(), file.status.message().c_str());
        return false;
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(file.bytes.data()), file.bytes.size());
    return true;
}

int main(int argc, char** argv) {
    int count = 0;
    bool ok = argc > 1;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_directory(p, ec)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(p, ec))
                if (e.is_regular_file(ec)) ok = runFile(e.path()) && ok, ++count;
        } else if (std::filesystem::exists(p, ec)) {
            ok = runFile(p) && ok, ++count;
        } else {
            std::fprintf(stderr, "replay: %s: no such file or folder\n", argv[i]);
            ok = false;
        }
    }
    std::printf("replayed %d inputs\n", count);
    if (count == 0) std::fprintf(stderr, "replay: no inputs to replay\n");
    return ok && count > 0 ? 0 : 1;
}
