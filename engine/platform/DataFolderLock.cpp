// The data folder's lock: flock() on a file in the folder, held by an open descriptor.
#include "engine/platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vox {

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

DataFolderLock::Attempt DataFolderLock::take(const std::string& folder) {
    const std::string path = folder + "/" + kFileName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A read-only folder may still hold the file from an earlier run: a read descriptor locks
    // as well.
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {Outcome::Unlocked, nullptr, Status::failed(path + ": " + std::strerror(errno))};
    // The lock is the open file's, not the path's: it goes when the last descriptor closes,
    // which the system does for a process that dies.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return {Outcome::Held, nullptr, Status::failed("another copy of the game is using it")};
        return {Outcome::Unlocked, nullptr, Status::failed(path + ": " + std::strerror(err))};
    }
    return {Outcome::Taken, std::unique_ptr<DataFolderLock>(new DataFolderLock(fd)), {}};
}

}  // namespace vox
