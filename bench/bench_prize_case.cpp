// The prize case in the shipped garage: opening it (120 slots drawn and created under the
// strip) and a reset (the 120 cleared, 120 new drawn and created). The destruction of the old
// slots at the end of the frame is left out of the timing: it is the engine's end-of-frame work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "BenchEngine.h"
#include "GameEngine.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "prize_case/CaseScroll.h"
#include "prize_case/CaseSlotSpawner.h"

namespace {

using namespace cardrive;
using namespace cardrive::platform;

struct Garage {
    Garage() : engine(BenchEngineOptions(dataDir)), world(&engine.world()) {
        engine.scenes().LoadSceneNow("Start");
        for (int i = 0; i < 5000 && !(engine.scenes().ActiveSceneName() == "Garage" &&
                                      world->FindWithTag("Player"));
             ++i) {
            world->RunFrame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        caseRoot = world->Find("PrizeCase");
    }
    ScratchDir dataDir{"cardrive-bench-case-"};
    GameEngine engine;
    World* world;
    GameObject* caseRoot = nullptr;
};

void Report(benchmark::State& state, Garage& garage) {
    auto* spawner = garage.caseRoot->GetComponent<CaseSlotSpawner>();
    state.counters["slots"] = static_cast<double>(spawner->_currentSlotsCount());
    state.counters["objects"] = static_cast<double>(garage.world->ObjectCount());
}

void BM_OpenPrizeCase(benchmark::State& state) {
    LogCapture quiet;
    Garage garage;
    if (!garage.caseRoot) {
        state.SkipWithError("the garage has no prize case");
        return;
    }
    for (auto _ : state) {
        garage.caseRoot->SetActive(true);
        state.PauseTiming();
        Report(state, garage);
        garage.caseRoot->SetActive(false);
        garage.world->RunFrame(1.0f / 60.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPrizeCase)->Unit(benchmark::kMillisecond);

void BM_ResetPrizeCase(benchmark::State& state) {
    LogCapture quiet;
    Garage garage;
    if (!garage.caseRoot) {
        state.SkipWithError("the garage has no prize case");
        return;
    }
    garage.caseRoot->SetActive(true);
    garage.world->RunFrame(1.0f / 60.0f);
    auto* scroll = garage.caseRoot->GetComponent<CaseScroll>();
    for (auto _ : state) {
        scroll->ResetToDefault();
        state.PauseTiming();
        garage.world->RunFrame(1.0f / 60.0f);
        state.ResumeTiming();
    }
    Report(state, garage);
}
BENCHMARK(BM_ResetPrizeCase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
