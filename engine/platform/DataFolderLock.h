// One game per data folder. Two copies of the game on one folder would each keep their own view
// of the progress and write it over the other's (a purchase lost, a reward paid twice), so a
// running game holds an exclusive lock on its folder for as long as it runs. The lock belongs to
// the process: the system drops it when the process ends in any way, a kill -9 included, so a
// crash never leaves the folder locked.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Error.h"

namespace vox {

class DataFolderLock {
  public:
    // The lock file's name inside the data folder.
    static constexpr const char* kFileName = "voxarcade.lock";

    enum class Outcome {
        Taken,     // this process holds the folder now
        Held,      // another running copy holds it
        Unlocked,  // the folder cannot take a lock file (read-only): nothing can be written to
                   // it either, so the game runs without one
    };

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    struct Attempt {
        Outcome outcome = Outcome::Unlocked;
        std::unique_ptr<DataFolderLock> lock;  // held while Taken
        Status status;                         // what went wrong otherwise
    };

    // Tries to take the lock of `folder` (which must exist) without waiting.
    static Attempt take(const std::string& folder);

  private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace vox
