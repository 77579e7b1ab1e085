// The content check over the shipped assets: the whole of `--check-content`, and the game's
// content rules alone over a fresh library (what the content fuzzer pays for every input on top
// of preparing its one file). "reads" counts the data files parsed for the rules.
#include <benchmark/benchmark.h>

#include "GameEngine.h"
#include "platform/core/Log.h"
#include "platform/data/ContentCheck.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "shell/ParsedContent.h"

namespace {

using namespace cardrive;
using namespace cardrive::platform;

const TypeRegistry& Types() {
    static const TypeRegistry* types = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        auto* registry = new TypeRegistry();
        RegisterEveryType(*registry);
        return registry;
    }();
    return *types;
}

void BM_CheckContent(benchmark::State& state) {
    for (auto _ : state) {
        ContentCheckReport report = CheckContent(CARDRIVE_ASSETS_DIR, Types());
        benchmark::DoNotOptimize(report.errors.size());
    }
}
BENCHMARK(BM_CheckContent)->Unit(benchmark::kMillisecond);

void BM_ContentRules(benchmark::State& state) {
    std::size_t reads = 0;
    for (auto _ : state) {
        ContentLibrary library(CARDRIVE_ASSETS_DIR, Types());
        library.SetStrict(true);
        ContentCheckReport report;
        for (const NamedContentRule& rule : Types().ContentRules()) rule.rule(library, report);
        reads = ParsedContentReads(library);
        benchmark::DoNotOptimize(report.errors.size());
    }
    state.counters["reads"] = static_cast<double>(reads);
}
BENCHMARK(BM_ContentRules)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
