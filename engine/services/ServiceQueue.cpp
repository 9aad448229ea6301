// Delivering the local services' answers in order.
#include "engine/services/ServiceQueue.h"

#include <algorithm>

namespace vox {

// Keeps a clock that only advance() moves, never backwards, and holds posted answers against it
// until deliver() runs those that are due.
void ServiceQueue::advance(double seconds) {
    clock_ += std::max(0.0, seconds);
}

void ServiceQueue::post(double delay, std::function<void()> answer) {
    items_.push_back({clock_ + std::max(0.0, delay), seq_++, std::move(answer)});
}

void ServiceQueue::deliver() {
    std::vector<Item> due;
    // The tolerance absorbs rounding in summed steps: ten steps of 0.1 add up to slightly less
    // than 1.0.
    auto isDue = [this](const Item& i) { return i.due <= clock_ + 1e-9; };
    for (auto& i : items_)
        if (isDue(i)) due.push_back(std::move(i));
    std::erase_if(items_, [&](const Item& i) { return !i.answer || isDue(i); });
    std::sort(due.begin(), due.end(), [](const Item& a, const Item& b) {
        return a.due != b.due ? a.due < b.due : a.seq < b.seq;
    });
    // The due items have already left items_, so an answer may call post() or clear() without
    // disturbing this loop.
    for (auto& i : due) i.answer();
}

}  // namespace vox
