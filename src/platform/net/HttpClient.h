#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/net/HttpGet.h"

namespace cardrive::platform {

// Runs HTTP requests on worker threads and posts their completions to the world's main thread.
// Owned by the world as a frame system so its workers are stopped and joined before the world's
// queue goes away.
class HttpClient : public FrameSystem {
  public:
    explicit HttpClient(World& world);
    ~HttpClient() override;

    // The world's client (the engine composes it); a missing one is reported by name.
    static HttpClient& Of(World& world);

    std::shared_ptr<HttpGet> Get(std::string_view url, std::chrono::milliseconds timeout);

    std::size_t RunningCount() const;
    void EndFrame(World&) override { JoinFinished(); }

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void JoinFinished();

    World& _world;
    std::shared_ptr<std::atomic<bool>> _aborting;
    mutable std::mutex _mutex;
    std::vector<Worker> _workers;
};

}  // namespace cardrive::platform
