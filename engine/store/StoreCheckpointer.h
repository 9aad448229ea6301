// Folds the progress store's write log back into its file on a thread of its own, through a
// connection of its own, so the flush to the disk that this takes never holds up a frame. The
// store's own connection never checkpoints by itself; it asks here when its log has grown and at
// scene loads. A checkpoint is safe to lose halfway: the log still holds every write.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace vox {

class StoreCheckpointer {
  public:
    // Starts the thread, which opens `path` (never creating it) through the VFS `vfs`.
    StoreCheckpointer(std::string path, std::string vfs);
    // Stops the thread after the checkpoint it may be taking.
    ~StoreCheckpointer();
    StoreCheckpointer(const StoreCheckpointer&) = delete;
    StoreCheckpointer& operator=(const StoreCheckpointer&) = delete;

    // Asks for a checkpoint soon; returns at once. Requests made while one runs are one more.
    void request();
    // Checkpoints finished so far, whole or partial (for tests and benchmarks).
    uint64_t completed() const;
    // Blocks until every request made so far has been served (for tests and benchmarks).
    void waitIdle();

  private:
    void run();

    std::string path_;
    std::string vfs_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    uint64_t requested_ = 0;
    uint64_t served_ = 0;
    uint64_t completed_ = 0;
    bool stop_ = false;
    bool hurry_ = false;  // someone waits: try again at once instead of waiting for a pause
    std::thread thread_;
};

}  // namespace vox
