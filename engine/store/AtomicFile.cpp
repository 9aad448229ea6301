// Atomic file replacement on POSIX systems (desktops, Android, iOS) and on Windows.
#include "engine/store/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace vox {

namespace {

namespace fs = std::filesystem;

constexpr auto kStaleAge = std::chrono::hours(1);

long processId() {
#ifdef _WIN32
    return long(_getpid());
#else
    return long(::getpid());
#endif
}

// "<path>.tmp-<pid>-<n>": the writer's process and a number of its own for each try.
std::string temporaryFor(const std::string& path) {
    static std::atomic<unsigned long> serial{0};
    auto ticks =
        static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count());
    unsigned long n = (ticks * 2654435761ul) ^ serial.fetch_add(1);
    return path + ".tmp-" + std::to_string(processId()) + "-" + std::to_string(n % 1000000007ul);
}

// The writer's process id in a temporary file's name; 0 when the name has none.
long writerOf(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() + 1 || name[prefix.size()] != '-') return 0;
    long pid = 0;
    for (size_t i = prefix.size() + 1; i < name.size() && name[i] != '-'; ++i) {
        if (name[i] < '0' || name[i] > '9' || pid > 100000000) return 0;
        pid = pid * 10 + (name[i] - '0');
    }
    return pid;
}

bool writerGone(long pid) {
    if (pid <= 0) return false;
#ifdef _WIN32
    HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!h) return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD code = 0;
    bool gone = GetExitCodeProcess(h, &code) && code != STILL_ACTIVE;
    CloseHandle(h);
    return gone;
#else
    // Our own id on a file we did not write means an earlier run had it before us.
    if (pid == processId()) return true;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
#endif
}

}  // namespace

std::vector<std::string> atomicTemporaries(const std::string& path) {
    std::vector<std::string> out;
    fs::path p(path);
    fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    std::string prefix = p.filename().string() + ".tmp";
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) out.push_back(it->path().string());
    }
    return out;
}

int removeStaleTemporaries(const std::string& path) {
    std::string prefix = fs::path(path).filename().string() + ".tmp";
    int removed = 0;
    for (const std::string& tmp : atomicTemporaries(path)) {
        std::error_code ec;
        auto written = fs::last_write_time(tmp, ec);
        bool old = !ec && fs::file_time_type::clock::now() - written > kStaleAge;
        if (old || writerGone(writerOf(fs::path(tmp).filename().string(), prefix))) {
            if (fs::remove(tmp, ec)) ++removed;
        }
    }
    return removed;
}

#ifdef _WIN32

Status replaceFileAtomically(const std::string& path, std::string_view bytes) {
    std::string tmp = temporaryFor(path);
    FILE* f = std::fopen(tmp.c_str(), "wbx");
    if (!f) return Status::failed(std::string("cannot create ") + tmp + ": " + std::strerror(errno));
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0;
    ok = (std::fclose(f) == 0) && ok;
    if (ok &&
        MoveFileExA(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    Status failed = Status::failed(ok ? "cannot rename the temporary file" : std::strerror(errno));
    std::remove(tmp.c_str());
    return failed;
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

Status replaceFileAtomically(const std::string& path, std::string_view bytes) {
    std::string tmp;
    int fd = -1;
    // A name of our own, created only if nobody has it: never opened over another writer's.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        tmp = temporaryFor(path);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0)
        return Status::failed(std::string("cannot create ") + tmp + ": " + std::strerror(errno));
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    int why = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, why = errno;
    if (!ok) {
        ::unlink(tmp.c_str());
        return Status::failed(std::string("cannot write ") + tmp + ": " + std::strerror(why));
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Status failed = Status::failed(std::string("cannot rename ") + tmp + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return failed;
    }
    // Without this the rename may still be lost in a power cut (the data would not be torn,
    // only old). A folder that cannot be opened or flushed (some phone file systems) is no error.
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

#endif

}  // namespace vox
