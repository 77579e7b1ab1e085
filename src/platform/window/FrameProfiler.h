#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/FrameSystem.h"

namespace cardrive::platform {

// Times the phases of each frame from the frame hooks: scene activation and starts, physics
// steps, input with the updates and routines, drawing, and presenting. Keeps the last frames
// for the frame-time overlay and for benchmarks.
class FrameProfiler : public FrameSystem {
public:
    enum Phase : int { Begin, Physics, Update, Render, Present, PhaseCount };
    static const char* PhaseName(int phase);

    struct Frame {
        std::array<double, PhaseCount> milliseconds{};
        double total = 0.0;
    };

    using Clock = std::chrono::steady_clock;

    // The loop calls these around each frame; the hooks mark the points between.
    void FrameStarted() { FrameStarted(Clock::now()); }
    void FrameStarted(Clock::time_point now);
    void PresentStarted() { Mark(Present, Clock::now()); }
    void FrameFinished() { FrameFinished(Clock::now()); }
    void FrameFinished(Clock::time_point now);
    // Marks the start of a phase; the previous phase ends there. Phases may be skipped.
    void Mark(Phase phase, Clock::time_point now);

    void BeginFrame(World&) override;
    void FixedStep(World&, float) override;
    void Input(World&) override;
    void Render(World&) override;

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
    int _phase = -1;
    bool _sawFixedStep = false;
    Frame _current;
    Frame _last;
    std::array<Frame, kHistory> _ring{};
    std::size_t _count = 0;
    Clock::time_point _frameStart{};
};

}  // namespace cardrive::platform
