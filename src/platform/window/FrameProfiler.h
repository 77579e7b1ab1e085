#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <vector>

namespace cardrive::platform {

// Times the phases of each frame: events with scene activation and starts, physics steps,
// input with the updates and routines, drawing, and presenting. The window's frame system
// marks the points between phases. Keeps the last frames for the frame-time overlay and for
// benchmarks.
class FrameProfiler {
  public:
    enum class Phase : int { Begin, Physics, Update, Render, Present };
    static constexpr int kPhaseCount = 5;
    static const char* PhaseName(Phase phase);

    struct Frame {
        std::array<double, kPhaseCount> milliseconds{};
        double total = 0.0;
        double Of(Phase phase) const { return milliseconds[static_cast<std::size_t>(phase)]; }
    };

    using Clock = std::chrono::steady_clock;

    void FrameStarted(Clock::time_point now = Clock::now());
    // Marks the start of a phase; the previous phase ends there. Phases may be skipped or
    // entered more than once (their times add up). Starts a frame when none was started.
    void Mark(Phase phase, Clock::time_point now = Clock::now());
    void FrameFinished(Clock::time_point now = Clock::now());
    bool InFrame() const { return _phase >= 0; }

    // The last finished frames, oldest first (at most kHistory).
    std::vector<Frame> History() const;
    const Frame& Last() const { return _last; }
    // Over the kept history; 0 without frames.
    double MedianFrameMilliseconds() const;
    double FramesPerSecond() const;
    std::size_t FrameCount() const { return _count; }

    static constexpr std::size_t kHistory = 120;

  private:
    Clock::time_point _phaseStart{};
    Clock::time_point _frameStart{};
    int _phase = -1;
    Frame _current;
    Frame _last;
    std::array<Frame, kHistory> _ring{};
    std::size_t _count = 0;
};

}  // namespace cardrive::platform
