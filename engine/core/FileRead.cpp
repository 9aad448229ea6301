// Whole-file reads that report failure instead of throwing.
#include "engine/core/FileRead.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace vox {

namespace {

// Turns a path into either the file's bytes or a failed status with a short reason. The path is
// first judged by its file status, then read in chunks against the size limit. A failure is built
// as a fresh result, so bytes already read are dropped.
enum class Why { Missing, Failed };

FileBytes failed(Why why, std::string message) {
    FileBytes out;
    out.status = Status::failed(std::move(message));
    out.absent = why == Why::Missing;
    return out;
}

std::string sizeText(size_t bytes) {
    // Whole megabytes, rounded down: 64 << 20 gives "64 MB", while 1048575 stays "1048575 bytes".
    return bytes >= (size_t(1) << 20) ? std::to_string(bytes >> 20) + " MB"
                                      : std::to_string(bytes) + " bytes";
}

}  // namespace

FileBytes readWholeFile(const std::string& path, size_t maxBytes) {
    namespace fs = std::filesystem;
    if (path.empty()) return failed(Why::Missing, "no file named");
    std::error_code ec;
    fs::file_status st = fs::status(path, ec);
    // Tested before ec, because the library may set ec too when nothing stands at the path.
    if (st.type() == fs::file_type::not_found)
        return failed(Why::Missing, "no such file");
    if (ec) return failed(Why::Failed, "cannot be read (" + ec.message() + ")");
    if (st.type() == fs::file_type::directory)
        return failed(Why::Failed, "is a folder, not a file");
    if (st.type() != fs::file_type::regular)
        return failed(Why::Failed, "is not a regular file");

    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return failed(Why::Failed,
                      std::string("cannot be read (") + std::strerror(errno) + ")");
    FileBytes out;
    char chunk[64 * 1024];
    bool tooBig = false;
    while (true) {
        size_t n = std::fread(chunk, 1, sizeof chunk, f);
        // The bytes kept never exceed maxBytes, so the subtraction cannot wrap. With a limit of
        // 100000, a full first chunk leaves 34464, and a second read of 40000 stops here.
        if (n > maxBytes - out.bytes.size()) {
            tooBig = true;
            break;
        }
        out.bytes.append(chunk, n);
        // A short read means the end or an error; ferror below tells which.
        if (n < sizeof chunk) break;
    }
    // The file may have changed under us (a folder put in its place, a disk that fails): an
    // error in the middle is an error, never half a file.
    int readError = std::ferror(f) ? errno : 0;
    std::fclose(f);
    if (tooBig) return failed(Why::Failed, "is larger than " + sizeText(maxBytes));
    if (readError)
        return failed(Why::Failed,
                      std::string("cannot be read (") + std::strerror(readError) + ")");
    return out;
}

}  // namespace vox
