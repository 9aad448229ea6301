// The background thread and its finishes.
#include "engine/core/BackgroundJobs.h"

#include <chrono>

namespace vox {

// Runs posted work on one thread, in order, and hands the finishes back to whoever calls
// collect(). post() queues a job, run() takes it and marks it done, and collect() pops done jobs
// from the front. The mutex guards the queue, next_ and stop_, but is released while work or a
// finish runs.
BackgroundJobs::BackgroundJobs() {
    thread_ = std::thread([this] { run(); });
}

BackgroundJobs::~BackgroundJobs() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void BackgroundJobs::post(std::function<void()> work, std::function<void()> finish) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{std::move(work), std::move(finish), false});
    }
    wake_.notify_one();
}

void BackgroundJobs::collect(double budgetMs) {
    auto start = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!jobs_.empty() && jobs_.front().done) {
        if (budgetMs > 0 &&
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count() >= budgetMs)
            break;
        std::function<void()> finish = std::move(jobs_.front().finish);
        jobs_.pop_front();
        // Popping shifts the indexes down: with next_ at 2 of three jobs, it becomes 1 of two and
        // names the same job.
        --next_;
        // Unlocked so that a finish may itself call post() or pending() without deadlock.
        lock.unlock();
        if (finish) finish();
        lock.lock();
    }
}

void BackgroundJobs::finishAll() {
    {
        std::unique_lock lock(mutex_);
        // Jobs run one at a time in order, so the last one done means all are.
        done_.wait(lock,
                   [&] { return next_ >= jobs_.size() && (jobs_.empty() || jobs_.back().done); });
    }
    collect();
}

size_t BackgroundJobs::pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
}

void BackgroundJobs::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [&] { return stop_ || next_ < jobs_.size(); });
        if (stop_) return;
        // A deque keeps its elements where they are when more are added at the back.
        Job& job = jobs_[next_++];
        std::function<void()> work = std::move(job.work);
        lock.unlock();
        if (work) work();
        lock.lock();
        // collect() may have moved the indexes meanwhile, but it cannot pop an unfinished job, so
        // next_ - 1 is still this one.
        jobs_[next_ - 1].done = true;
        done_.notify_all();
    }
}

}  // namespace vox
