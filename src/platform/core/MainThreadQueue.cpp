/*
 * Passes closures between threads through a list guarded by one mutex; RunDue moves the due ones
 * out under the lock and calls them after releasing it.
 */
#include "platform/core/MainThreadQueue.h"

namespace cardrive::platform {

void MainThreadQueue::Post(std::function<void()> work, std::uint64_t notBeforeFrame) {
    std::lock_guard lock(_mutex);
    _items.push_back(Item{std::move(work), notBeforeFrame});
}

void MainThreadQueue::RunDue(std::uint64_t frame) {
    {
        std::lock_guard lock(_mutex);
        if (_items.empty()) return;
        _running.clear();
        std::vector<Item> later;
        for (auto& item : _items) {
            (item.notBeforeFrame <= frame ? _running : later).push_back(std::move(item));
        }
        // Both lists keep posting order. Work posted while the loop below runs lands in _items and
        // waits for a later RunDue.
        _items = std::move(later);
    }
    // Outside the lock: work may post more work.
    for (auto& item : _running) item.work();
    _running.clear();
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(_mutex);
    return _items.size();
}

}  // namespace cardrive::platform
