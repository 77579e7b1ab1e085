// Preferences store: the cost of a write on the game thread, of a driving frame's writes, of the
// background save and of FlushNow, beside a store that writes SQLite on every call.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PreferencesStore.h"
#include "platform/prefs/PrefsFile.h"

namespace {

using cardrive::platform::PreferencesStore;
using Clock = std::chrono::steady_clock;

constexpr int kStateKeys = 300;  // about what a player with a full garage accumulates
constexpr int kSamples = 1'000'000;

double gForegroundMeanNs = 0;

struct TempDir {
    std::string path;
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench-prefs-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

std::unique_ptr<PreferencesStore> FilledStore(const std::string& directory) {
    PreferencesStore::Options options;
    options.directory = directory;
    auto store = std::make_unique<PreferencesStore>(options);
    for (int i = 0; i < kStateKeys; ++i) store->SetInt("Key" + std::to_string(i), i);
    store->SetFloat("DriveCount", 0.0f);
    store->SetInt("Money", 3000);
    store->FlushNow();
    return store;
}

// Latencies go into an array sized up front, so recording them allocates nothing.
struct Latencies {
    std::vector<std::uint32_t> ns = std::vector<std::uint32_t>(kSamples);
    std::size_t count = 0;
    void Add(Clock::duration d) {
        if (count < ns.size())
            ns[count++] = static_cast<std::uint32_t>(std::chrono::nanoseconds(d).count());
    }
    void Report(benchmark::State& state) {
        std::sort(ns.begin(), ns.begin() + static_cast<std::ptrdiff_t>(count));
        double sum = 0;
        for (std::size_t i = 0; i < count; ++i) sum += ns[i];
        state.counters["mean_ns"] = count ? sum / static_cast<double>(count) : 0;
        state.counters["p50_ns"] = count ? ns[count / 2] : 0;
        state.counters["p999_ns"] = count ? ns[std::min(count - 1, count * 999 / 1000)] : 0;
    }
};

// Includes the cost of reading the clock twice (about 20 ns), so the figures are an upper bound.
void BM_ForegroundWrite(benchmark::State& state) {
    TempDir dir;
    auto store = FilledStore(dir.path);
    Latencies latencies;
    float value = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        store->SetFloat("DriveCount", value);
        latencies.Add(Clock::now() - start);
        value += 1.0f;
    }
    latencies.Report(state);
    gForegroundMeanNs = state.counters["mean_ns"];
}
BENCHMARK(BM_ForegroundWrite)->Iterations(kSamples);

// The same write without the clocks around it: the plain mean cost.
void BM_ForegroundWriteUntimed(benchmark::State& state) {
    TempDir dir;
    auto store = FilledStore(dir.path);
    float value = 0;
    for (auto _ : state) {
        store->SetFloat("DriveCount", value);
        value += 1.0f;
    }
}
BENCHMARK(BM_ForegroundWriteUntimed)->Iterations(kSamples);

// The cost of the two clock reads that the per-write figures include.
void BM_ClockPairOverhead(benchmark::State& state) {
    Latencies latencies;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::ClobberMemory();
        latencies.Add(Clock::now() - start);
    }
    latencies.Report(state);
}
BENCHMARK(BM_ClockPairOverhead)->Iterations(kSamples);

// One frame of driving: the distance counter's float add and the wallet's integer write.
void BM_DrivingFrame(benchmark::State& state) {
    TempDir dir;
    auto store = FilledStore(dir.path);
    Latencies latencies;
    int money = 3000;
    for (auto _ : state) {
        const auto start = Clock::now();
        store->SetFloat("DriveCount", store->GetFloat("DriveCount", 0.0f) + 0.37f);
        store->SetInt("Money", ++money);
        latencies.Add(Clock::now() - start);
    }
    latencies.Report(state);
}
BENCHMARK(BM_DrivingFrame)->Iterations(kSamples);

// What the writer thread does every 100 ms while the game writes: one whole-state transaction.
void BM_BackgroundSave(benchmark::State& state) {
    TempDir dir;
    { auto store = FilledStore(dir.path); }
    cardrive::platform::PrefsEntries entries;
    for (int i = 0; i < kStateKeys; ++i)
        entries.push_back(
            {"Key" + std::to_string(i),
             {cardrive::platform::PrefsValueType::Int, static_cast<std::uint32_t>(i)}});
    cardrive::platform::PrefsConnection connection;
    std::string error;
    if (!connection.Open(dir.path + "/prefs.sqlite3", error)) state.SkipWithError(error.c_str());
    for (auto _ : state) {
        entries[0].value.bits++;
        if (!connection.Save(entries, error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_BackgroundSave)->Iterations(100)->UseRealTime()->Unit(benchmark::kMillisecond);

// What the writer thread adds at a clean moment (exit, scene change, every few minutes): a whole
// new backup file of the same state, written beside the save and renamed into place.
void BM_BackupRefresh(benchmark::State& state) {
    TempDir dir;
    cardrive::platform::PrefsEntries entries;
    for (int i = 0; i < kStateKeys; ++i)
        entries.push_back(
            {"Key" + std::to_string(i),
             {cardrive::platform::PrefsValueType::Int, static_cast<std::uint32_t>(i)}});
    std::string error;
    for (auto _ : state) {
        entries[0].value.bits++;
        if (!cardrive::platform::WritePrefsFileAtomically(dir.path + "/prefs.backup.sqlite3",
                                                          entries, error,
                                                          cardrive::platform::PrefsJournal::Plain))
            state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_BackupRefresh)->Iterations(100)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_FlushNow(benchmark::State& state) {
    TempDir dir;
    auto store = FilledStore(dir.path);
    int money = 0;
    for (auto _ : state) {
        store->SetInt("Money", ++money);
        if (!store->FlushNow()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_FlushNow)->Iterations(100)->UseRealTime()->Unit(benchmark::kMillisecond);

// The design this store replaces: every write is its own durable SQLite transaction.
void BM_NaiveSqliteWrite(benchmark::State& state) {
    TempDir dir;
    sqlite3* db = nullptr;
    sqlite3_open((dir.path + "/naive.sqlite3").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL;PRAGMA synchronous=FULL;"
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY, value) WITHOUT ROWID;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, value) VALUES(?1, ?2)", -1, &upsert,
                       nullptr);
    double value = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        sqlite3_bind_text(upsert, 1, "DriveCount", -1, SQLITE_STATIC);
        sqlite3_bind_double(upsert, 2, value += 1.0);
        if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(upsert);
    }
    const double meanNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                          static_cast<double>(state.iterations());
    state.counters["mean_ns"] = meanNs;
    if (gForegroundMeanNs > 0)
        state.counters["times_slower_than_store"] = meanNs / gForegroundMeanNs;
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}
BENCHMARK(BM_NaiveSqliteWrite)->Iterations(300)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
