// Output paths checked before a run.
#include "engine/core/OutputFile.h"

#include <filesystem>
#include <system_error>

namespace vox {

std::string outputFileProblem(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) return "no file named";
    std::error_code ec;
    // The error_code overload reports a failed query through the type instead of throwing, and
    // links are followed to what they point at.
    switch (fs::status(path, ec).type()) {
        case fs::file_type::not_found:
            break;
        case fs::file_type::regular:
            return {};
        case fs::file_type::directory:
            return "is a folder, not a file";
        default:
            return "is not a regular file";
    }
    fs::path folder = fs::path(path).parent_path();
    // A bare name such as "shot.png" has no parent path and lands in the current folder, so there
    // is nothing to check.
    if (!folder.empty() && !fs::is_directory(folder, ec))
        return "the folder " + folder.string() + " does not exist";
    return {};
}

}  // namespace vox
