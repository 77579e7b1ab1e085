/*
 * Splits the time of a frame over its phases and keeps finished frames in a ring. Mark charges the
 * time since the last mark to the running phase, then opens the next; FrameFinished closes the
 * last one, stores the frame and sets _phase to -1, which means no frame is open. _count keeps
 * growing, and its remainder by kHistory is the next slot to write.
 */
#include "platform/window/FrameProfiler.h"

#include <algorithm>

namespace cardrive::platform {

const char* FrameProfiler::PhaseName(Phase phase) {
    static const char* const names[kPhaseCount] = {"events, scene, starts", "physics", "update",
                                                   "render", "present"};
    const int i = static_cast<int>(phase);
    return i >= 0 && i < kPhaseCount ? names[i] : "?";
}

void FrameProfiler::FrameStarted(Clock::time_point now) {
    _current = {};
    _frameStart = now;
    _phase = static_cast<int>(Phase::Begin);
    _phaseStart = now;
}

void FrameProfiler::Mark(Phase phase, Clock::time_point now) {
    if (_phase < 0) FrameStarted(now);
    _current.milliseconds[static_cast<std::size_t>(_phase)] +=
        std::chrono::duration<double, std::milli>(now - _phaseStart).count();
    _phase = static_cast<int>(phase);
    _phaseStart = now;
}

void FrameProfiler::FrameFinished(Clock::time_point now) {
    if (_phase < 0) return;
    Mark(Phase::Present, now);  // closes the phase that was running
    _current.total = std::chrono::duration<double, std::milli>(now - _frameStart).count();
    _last = _current;
    _ring[_count % kHistory] = _current;
    ++_count;
    _phase = -1;
}

std::vector<FrameProfiler::Frame> FrameProfiler::History() const {
    std::vector<Frame> out;
    const std::size_t n = std::min(_count, kHistory);
    out.reserve(n);
    // After 125 frames with 120 kept, i runs from 5 to 124: slots 0 to 4 hold the newest frames,
    // so slot 5 is the oldest.
    for (std::size_t i = _count - n; i < _count; ++i) out.push_back(_ring[i % kHistory]);
    return out;
}

double FrameProfiler::MedianFrameMilliseconds() const {
    const std::size_t n = std::min(_count, kHistory);
    if (n == 0) return 0.0;
    std::array<double, kHistory> totals{};
    for (std::size_t i = 0; i < n; ++i) totals[i] = _ring[i].total;
    // Sorts only as far as the middle needs. An even count takes the upper middle value: 10, 12,
    // 16 and 20 give 16.
    std::nth_element(totals.begin(), totals.begin() + static_cast<long>(n / 2),
                     totals.begin() + static_cast<long>(n));
    return totals[n / 2];
}

double FrameProfiler::FramesPerSecond() const {
    const double median = MedianFrameMilliseconds();
    return median > 0.0 ? 1000.0 / median : 0.0;
}

}  // namespace cardrive::platform
