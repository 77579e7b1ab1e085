#include "platform/window/FrameProfiler.h"

#include <algorithm>

namespace cardrive::platform {

const char* FrameProfiler::PhaseName(int phase) {
    static const char* const names[PhaseCount] = {"scene and starts", "physics", "update",
                                                  "render", "present"};
    return phase >= 0 && phase < PhaseCount ? names[phase] : "?";
}

void FrameProfiler::FrameStarted(Clock::time_point now) {
    _current = {};
    _frameStart = now;
    _phase = Begin;
    _phaseStart = now;
    _sawFixedStep = false;
}

void FrameProfiler::Mark(Phase phase, Clock::time_point now) {
    if (_phase < 0) FrameStarted(now);  // a loop that does not call FrameStarted
    _current.milliseconds[static_cast<std::size_t>(_phase)] +=
        std::chrono::duration<double, std::milli>(now - _phaseStart).count();
    _phase = phase;
    _phaseStart = now;
}

void FrameProfiler::FrameFinished(Clock::time_point now) {
    if (_phase < 0) return;
    Mark(Present, now);
    _current.total = std::chrono::duration<double, std::milli>(now - _frameStart).count();
    _last = _current;
    _ring[_count % kHistory] = _current;
    ++_count;
    _phase = -1;
}

void FrameProfiler::BeginFrame(World&) {
    if (_phase < 0) FrameStarted(Clock::now());
}

void FrameProfiler::FixedStep(World&, float) {
    if (_sawFixedStep) return;
    _sawFixedStep = true;
    Mark(Physics, Clock::now());
}

void FrameProfiler::Input(World&) { Mark(Update, Clock::now()); }
void FrameProfiler::Render(World&) { Mark(Render, Clock::now()); }

std::vector<FrameProfiler::Frame> FrameProfiler::History() const {
    std::vector<Frame> out;
    const std::size_t n = std::min(_count, kHistory);
    out.reserve(n);
    for (std::size_t i = _count - n; i < _count; ++i) out.push_back(_ring[i % kHistory]);
    return out;
}

double FrameProfiler::MedianFrameMilliseconds() const {
    auto frames = History();
    if (frames.empty()) return 0.0;
    std::vector<double> totals;
    for (const auto& f : frames) totals.push_back(f.total);
    std::nth_element(totals.begin(), totals.begin() + static_cast<long>(totals.size() / 2), totals.end());
    return totals[totals.size() / 2];
}

double FrameProfiler::FramesPerSecond() const {
    const double median = MedianFrameMilliseconds();
    return median > 0.0 ? 1000.0 / median : 0.0;
}

}  // namespace cardrive::platform
