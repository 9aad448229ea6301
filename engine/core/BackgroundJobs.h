// Work handed to a thread of its own, each job with a finish that runs back on the owner's
// thread at its next collect(): the job makes something slow (a picture), the finish puts it in
// place where only the owner may touch things (a renderer's texture).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vox {

class BackgroundJobs {
  public:
    BackgroundJobs();
    // Waits for the job under way; the jobs not begun and the finishes not run are dropped.
    ~BackgroundJobs();
    BackgroundJobs(const BackgroundJobs&) = delete;
    BackgroundJobs& operator=(const BackgroundJobs&) = delete;

    void post(std::function<void()> work, std::function<void()> finish);
    // Runs the finishes of the jobs done so far, in the order they were posted; with a budget,
    // only until that many milliseconds have gone (at least one), the rest at the next call.
    void collect(double budgetMs = 0);
    // Waits for every job posted so far, then collects.
    void finishAll();
    // Jobs posted whose finish has not run yet.
    size_t pending() const;

  private:
    struct Job {
        std::function<void()> work, finish;
        bool done = false;
    };
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<Job> jobs_;  // in posting order; the thread works through those not done
    size_t next_ = 0;       // the first job the thread has not begun
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace vox
