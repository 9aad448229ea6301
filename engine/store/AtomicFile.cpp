// Atomic file replacement on POSIX systems (desktops, Android, iOS) and on Windows.
#include "engine/store/AtomicFile.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vox {

std::string atomicTempPath(const std::string& path) {
    return path + ".tmp";
}

#ifdef _WIN32

bool replaceFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    std::string tmp = atomicTempPath(path);
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    ok = (std::fclose(f) == 0) && ok;
    if (ok &&
        MoveFileExA(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    error = ok ? "cannot rename the temporary file" : std::strerror(errno);
    std::remove(tmp.c_str());
    return false;
}

#else

namespace {

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

}  // namespace

bool replaceFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    std::string tmp = atomicTempPath(path);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::string("cannot create ") + tmp + ": " + std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int why = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, why = errno;
    if (!ok) {
        error = std::string("cannot write ") + tmp + ": " + std::strerror(why);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = std::string("cannot rename ") + tmp + ": " + std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    // Without this the rename may still be lost in a power cut (the data would not be torn,
    // only old). A folder that cannot be opened or flushed (some phone file systems) is no error.
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

#endif

}  // namespace vox
