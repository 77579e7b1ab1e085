#pragma once
// What the benchmarks that run the whole game share: a data directory of their own, the
// engine's options for the shipped content, and the timing of window frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "GameEngine.h"

// A data directory of its own for one benchmark's engine, removed after the engine has gone.
struct ScratchDir {
    explicit ScratchDir(const std::string& prefix)
        : path(std::filesystem::temp_directory_path() /
               (prefix + std::to_string(std::random_device{}()))) {}
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

// The shipped content on that directory, with no connectivity probe.
inline cardrive::GameEngine::Options BenchEngineOptions(const ScratchDir& dataDir) {
    cardrive::GameEngine::Options options;
    options.assetsDir = CARDRIVE_ASSETS_DIR;
    options.dataDir = dataDir.path.string();
    options.probeUrl = "";
    return options;
}

// Runs `frame` once per iteration and reports the frames per second it kept up ("fps").
template <class Frame>
void TimeWindowFrames(benchmark::State& state, Frame&& frame) {
    std::int64_t frames = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame();
        ++frames;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["fps"] = seconds > 0 ? static_cast<double>(frames) / seconds : 0.0;
}
