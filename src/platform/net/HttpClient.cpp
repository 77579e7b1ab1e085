/*
 * Runs each GET with libcurl on a thread of its own and hands the outcome to the main thread
 * through the world's queue. Get starts the thread and lists it with a finished flag; the worker
 * performs the request, posts a closure that fills the HttpGet, then sets the flag, and
 * JoinFinished later joins and drops the thread. The destructor sets the shared _aborting flag,
 * which stops running transfers and makes workers that see it skip the post.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <mutex>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cardrive::platform {

namespace {

// curl's global set-up must come before any request and is shared by the process, so further
// clients skip it.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Claims the whole block as handled: a smaller count would fail the transfer, and with no callback
// curl would write the body to stdout.
std::size_t DiscardBody(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

int AbortWhenAsked(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

struct Outcome {
    bool succeeded = false;
    long status = 0;
    std::string error;
};

Outcome Perform(const std::string& url, std::chrono::milliseconds timeout,
                std::atomic<bool>* aborting) {
    Outcome outcome;
    CURL* curl = curl_easy_init();
    if (!curl) {
        outcome.error = "could not create a request";
        return outcome;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    // Worker threads must not use signals: libcurl's alarm-based DNS time-out would hit the
    // whole process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
    // A redirect is not followed, so a 301 ends as a success with status 301.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Without this curl would never call AbortWhenAsked.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, AbortWhenAsked);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, aborting);
    CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        outcome.succeeded = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &outcome.status);
    } else {
        outcome.error = errorText[0] ? errorText : curl_easy_strerror(code);
    }
    curl_easy_cleanup(curl);
    return outcome;
}

}  // namespace

HttpClient::HttpClient(World& world)
    : _world(world), _aborting(std::make_shared<std::atomic<bool>>(false)) {
    InitCurlOnce();
}

HttpClient::~HttpClient() {
    // Set before the joins, or each would wait for its request to end or time out. Workers never
    // take _mutex, so joining under the lock cannot deadlock.
    _aborting->store(true);
    std::lock_guard lock(_mutex);
    for (Worker& w : _workers) {
        if (w.thread.joinable()) w.thread.join();
    }
}

HttpClient& HttpClient::Of(World& world) {
    return world.RequireSystem<HttpClient>("HttpClient");
}

std::shared_ptr<HttpGet> HttpClient::Get(std::string_view url, std::chrono::milliseconds timeout) {
    auto request = std::make_shared<HttpGet>();
    request->_url = std::string(url);
    // Completions are due the frame after this one, counted here on the main thread.
    const std::uint64_t dueFrame = _world.time().frameCount + 1;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    MainThreadQueue* queue = &_world.mainThread();
    auto aborting = _aborting;
    std::thread thread(
        [request, url = request->_url, timeout, dueFrame, finished, queue, aborting] {
            Outcome outcome = Perform(url, timeout, aborting.get());
            // After an abort nothing is posted, so the request stays not done.
            if (!aborting->load()) {
                queue->Post(
                    [request, outcome] {
                        // Written by the posted closure rather than the worker, so HttpGet needs
                        // no lock.
                        request->_succeeded = outcome.succeeded;
                        request->_status = outcome.status;
                        request->_error = outcome.error;
                        request->_done = true;
                    },
                    dueFrame);
            }
            // The worker's last step, so a join after it hardly waits.
            finished->store(true);
        });
    std::lock_guard lock(_mutex);
    _workers.push_back(Worker{std::move(thread), std::move(finished)});
    return request;
}

std::size_t HttpClient::RunningCount() const {
    std::lock_guard lock(_mutex);
    std::size_t running = 0;
    for (const Worker& w : _workers) running += w.finished->load() ? 0 : 1;
    return running;
}

void HttpClient::JoinFinished() {
    std::lock_guard lock(_mutex);
    for (auto it = _workers.begin(); it != _workers.end();) {
        if (it->finished->load()) {
            // Destroying a thread not yet joined would end the program, so the join comes before
            // the erase.
            it->thread.join();
            it = _workers.erase(it);
        } else {
            ++it;
        }
    }
}

std::shared_ptr<HttpGet> HttpGet::Send(World& world, std::string_view url,
                                       std::chrono::milliseconds timeout) {
    return HttpClient::Of(world).Get(url, timeout);
}

}  // namespace cardrive::platform
