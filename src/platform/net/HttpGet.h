#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Routine.h"

namespace cardrive::platform {

class World;
class HttpClient;

// One HTTP GET request. It runs on a worker thread and completes on the main thread, never in
// the frame it was sent, so a routine can `co_await WaitFor{request}`. Any HTTP status counts as
// a completed request: the connection worked, whatever the server thought of the path.
class HttpGet : public AsyncOperation {
  public:
    bool IsDone() const override { return _done; }
    // True when a response arrived (any status); false for no network, refused, time-out.
    bool Succeeded() const { return _succeeded; }
    long Status() const { return _status; }
    // What went wrong, for a log line; empty on success.
    const std::string& Error() const { return _error; }
    const std::string& Url() const { return _url; }

    // Sends through the world's HTTP client (created on first use).
    static std::shared_ptr<HttpGet> Send(World& world, std::string_view url,
                                         std::chrono::milliseconds timeout);

  private:
    friend class HttpClient;
    std::string _url;
    bool _done = false;
    bool _succeeded = false;
    long _status = 0;
    std::string _error;
};

}  // namespace cardrive::platform
