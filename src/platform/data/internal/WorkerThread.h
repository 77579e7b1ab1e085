#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace cardrive::platform {

// One background thread running jobs in the order given. The destructor finishes the job in
// progress, drops the rest and joins, so nothing runs after its owner is gone.
class WorkerThread {
  public:
    WorkerThread() : _thread([this] { Loop(); }) {}
    ~WorkerThread() {
        {
            std::lock_guard lock(_mutex);
            _stopping = true;
            _jobs.clear();
        }
        _wake.notify_all();
        _thread.join();
    }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(_mutex);
            _jobs.push_back(std::move(job));
        }
        _wake.notify_one();
    }

    // Blocks until every job posted so far has run (tools that must not race the worker).
    void WaitIdle() {
        std::unique_lock lock(_mutex);
        _idle.wait(lock, [this] { return _stopping || (_jobs.empty() && !_busy); });
    }

  private:
    void Loop() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
                if (_stopping) return;
                job = std::move(_jobs.front());
                _jobs.pop_front();
                _busy = true;
            }
            job();
            {
                std::lock_guard lock(_mutex);
                _busy = false;
            }
            _idle.notify_all();
        }
    }

    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<std::function<void()>> _jobs;
    bool _stopping = false;
    bool _busy = false;  // a job taken off the queue is running
    std::thread _thread;
};

}  // namespace cardrive::platform
