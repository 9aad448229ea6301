// Things made ahead, by name, on a thread of their own: music, sprite pictures, whatever takes
// longer than a frame to make and is known before it is needed. The thread makes them in the
// order given; the owner takes one when it needs it: made already, being made (waited for), or
// not begun (made at once by the owner, and struck from the thread's list). Whichever thread
// makes a thing, it is the same thing, so a run never depends on how fast the thread was.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vox {

template <class T>
class MadeAhead {
  public:
    // Makes one thing; called on the thread, so it may only read what nobody changes meanwhile.
    using Make = std::function<T(const std::string&)>;

    MadeAhead() = default;
    ~MadeAhead() { stop(); }
    MadeAhead(const MadeAhead&) = delete;
    MadeAhead& operator=(const MadeAhead&) = delete;

    // Starts making `names` in this order (after whatever an earlier start had left unmade).
    void start(std::vector<std::string> names, Make make) {
        stop();
        std::lock_guard lock(mutex_);
        make_ = std::move(make);
        for (auto& n : names) {
            items_[n] = Item{};
            queue_.push_back(std::move(n));
        }
        if (!queue_.empty()) thread_ = std::thread([this] { run(); });
    }

    // The thing for `name`: the thread's, waited for while it is being made; made here with
    // `make` when the thread has not begun it. Nothing when `name` was never in the list (the
    // caller makes it its own way then).
    std::optional<T> take(const std::string& name, const Make& make) {
        std::unique_lock lock(mutex_);
        auto it = items_.find(name);
        if (it == items_.end()) return std::nullopt;
        if (it->second.stage == Stage::Queued) {
            it->second.stage = Stage::Taken;
            lock.unlock();
            return make(name);
        }
        done_.wait(lock, [&] { return it->second.stage != Stage::Making; });
        if (it->second.stage == Stage::Made) return it->second.value;
        return std::nullopt;  // taken before by the owner: it has its own
    }

    // Lets go of a thing made and not yet taken: a later take() gives nothing (the owner makes it).
    void forget(const std::string& name) {
        std::lock_guard lock(mutex_);
        auto it = items_.find(name);
        if (it == items_.end() || it->second.stage != Stage::Made) return;
        it->second.value = T{};
        it->second.stage = Stage::Taken;
    }

    // The things made and not yet taken.
    std::vector<std::string> madeNotTaken() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (auto& [name, item] : items_)
            if (item.stage == Stage::Made) out.push_back(name);
        return out;
    }

    bool isMade(const std::string& name) const {
        std::lock_guard lock(mutex_);
        auto it = items_.find(name);
        return it != items_.end() && it->second.stage == Stage::Made;
    }

    // Blocks until the thread has nothing left to make.
    void waitAll() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return queue_.empty() && making_ == 0; });
    }

    // Stops the thread after the thing it is making; what it has not begun stays unmade.
    void stop() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        if (thread_.joinable()) thread_.join();
        std::lock_guard lock(mutex_);
        stop_ = false;
        for (auto it = items_.begin(); it != items_.end();)
            it = it->second.stage == Stage::Made ? std::next(it) : items_.erase(it);
        queue_.clear();
        done_.notify_all();
    }

  private:
    enum class Stage { Queued, Making, Made, Taken };
    struct Item {
        Stage stage = Stage::Queued;
        T value{};
    };

    void run() {
        std::unique_lock lock(mutex_);
        while (!stop_ && !queue_.empty()) {
            std::string name = std::move(queue_.front());
            queue_.pop_front();
            auto it = items_.find(name);
            if (it == items_.end() || it->second.stage != Stage::Queued) continue;
            it->second.stage = Stage::Making;
            ++making_;
            lock.unlock();
            T value = make_(name);
            lock.lock();
            it->second.value = std::move(value);
            it->second.stage = Stage::Made;
            --making_;
            done_.notify_all();
        }
        queue_.clear();
        done_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable done_;
    std::map<std::string, Item, std::less<>> items_;
    std::deque<std::string> queue_;
    Make make_;
    int making_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace vox
