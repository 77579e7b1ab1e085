#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace cardrive::platform {

// Work posted from worker threads to run on the main thread, never earlier than the frame after
// the one it names, so completions never arrive in the frame of their request.
class MainThreadQueue {
  public:
    void Post(std::function<void()> work, std::uint64_t notBeforeFrame);
    // Runs everything due in this frame; later work stays queued.
    void RunDue(std::uint64_t frame);
    std::size_t Pending() const;

  private:
    struct Item {
        std::function<void()> work;
        std::uint64_t notBeforeFrame;
    };
    mutable std::mutex _mutex;
    std::vector<Item> _items;
    std::vector<Item> _running;
};

}  // namespace cardrive::platform
