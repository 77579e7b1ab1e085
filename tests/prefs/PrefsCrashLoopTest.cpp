// A child process writes like the game does and is killed at a random moment; the parent then
// opens the store and checks that nothing older than 250 ms went missing and nothing is corrupt.
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <map>
#include <random>

#include "PrefsFixture.h"

namespace cardrive::platform::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kKeysPerType = 72;  // 144 writes per step, half integers, half floats
constexpr int kMaxSteps = 4096;   // bounded: a child that is never killed stops writing
constexpr std::int64_t kAllowedLossNs = 250'000'000;

std::int64_t NowNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);  // one clock for parent and child
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Shared between parent and child through an anonymous shared mapping.
struct Progress {
    std::atomic<int> ready;
    std::atomic<int> lastStep;           // -1: no step completed
    std::int64_t stepDoneNs[kMaxSteps];  // written before lastStep is published
};
static_assert(std::atomic<int>::is_always_lock_free);

std::string IntKey(int i) {
    return "Int" + std::to_string(i);
}
std::string FloatKey(int i) {
    return "Float" + std::to_string(i);
}

// Values grow with every step and across runs, so a value tells which step wrote it.
[[noreturn]] void RunChild(const std::string& directory, std::chrono::milliseconds saveInterval,
                           int base, Progress* progress) {
    PreferencesStore::Options options;
    options.directory = directory;
    options.saveInterval = saveInterval;
    PreferencesStore store(options);
    std::vector<std::string> intKeys, floatKeys;
    for (int i = 0; i < kKeysPerType; ++i) {
        intKeys.push_back(IntKey(i));
        floatKeys.push_back(FloatKey(i));
    }
    progress->ready.store(1, std::memory_order_release);
    for (int step = 0; step < kMaxSteps; ++step) {
        const int value = base + step;
        for (int i = 0; i < kKeysPerType; ++i) {
            store.SetInt(intKeys[i], value);
            store.SetFloat(floatKeys[i], static_cast<float>(value) + 0.25f);
        }
        progress->stepDoneNs[step] = NowNs();
        progress->lastStep.store(step, std::memory_order_release);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));  // a frame
    }
    pause();
    _exit(0);
}

struct CrashLoopSettings {
    int runs;
    std::chrono::milliseconds saveInterval;
    int killAfterMinMs;
    int killAfterMaxMs;
};

// Returns every broken promise found; empty when the store kept all of them.
std::vector<std::string> RunCrashLoop(const fs::path& directory,
                                      const CrashLoopSettings& settings) {
    std::vector<std::string> violations;
    auto* progress = static_cast<Progress*>(
        mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (progress == MAP_FAILED) return {"mmap failed"};
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> killAfter(settings.killAfterMinMs, settings.killAfterMaxMs);
    std::map<std::string, int> lastSeen;  // per key, the step value found after the previous kill
    int base = 0;

    for (int run = 0; run < settings.runs && violations.size() < 20; ++run) {
        progress->ready.store(0);
        progress->lastStep.store(-1);
        const pid_t child = fork();
        if (child < 0) {
            violations.push_back("fork failed");
            break;
        }
        if (child == 0) RunChild(directory.string(), settings.saveInterval, base, progress);

        const std::int64_t readyDeadline = NowNs() + 10'000'000'000;
        while (progress->ready.load(std::memory_order_acquire) == 0 && NowNs() < readyDeadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfter(random)));
        const std::int64_t killNs = NowNs();
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);

        const int lastStep = progress->lastStep.load(std::memory_order_acquire);
        int requiredStep = -1;  // the newest step finished more than 250 ms before the kill
        for (int step = 0; step <= lastStep; ++step)
            if (progress->stepDoneNs[step] <= killNs - kAllowedLossNs) requiredStep = step;
        const int newest = base + lastStep + 1;  // a step may have been half written when killed

        const std::string where = "run " + std::to_string(run) + ": ";
        {
            PreferencesStore::Options options;
            options.directory = directory.string();
            PreferencesStore store(options);
            if (!store.RestoreNotice().empty())
                violations.push_back(where + "store reported damage: " + store.RestoreNotice());
            for (int i = 0; i < kKeysPerType * 2; ++i) {
                const bool isFloat = i >= kKeysPerType;
                const std::string key = isFloat ? FloatKey(i - kKeysPerType) : IntKey(i);
                if (!store.HasKey(key)) {
                    if (requiredStep >= 0 || lastSeen.count(key) != 0)
                        violations.push_back(where + key + " is missing");
                    continue;
                }
                int value;
                if (isFloat) {
                    const float stored = store.GetFloat(key, -1.0f);
                    value = static_cast<int>(std::floor(stored));
                    if (stored != static_cast<float>(value) + 0.25f) {
                        violations.push_back(where + key + " holds " + std::to_string(stored) +
                                             ", never written");
                        continue;
                    }
                } else {
                    value = store.GetInt(key, -1);
                }
                const int lowest = requiredStep >= 0 ? base + requiredStep
                                                     : (lastSeen.count(key) ? lastSeen[key] : 0);
                if (value < lowest || value > newest)
                    violations.push_back(where + key + " holds step " + std::to_string(value) +
                                         ", expected " + std::to_string(lowest) + ".." +
                                         std::to_string(newest));
                lastSeen[key] = value;
            }
        }
        if (!FilesStartingWithPrefix(directory, "prefs.corrupt-").empty())
            violations.push_back(where + "a file was set aside as damaged");
        base = newest + 1;
    }
    munmap(progress, sizeof(Progress));
    return violations;
}

using CrashLoopTest = PrefsFixture;

TEST_F(CrashLoopTest, KillsAtRandomMomentsLoseNothingOlderThan250MsAndNeverCorrupt) {
    const auto violations = RunCrashLoop(_dir, {.runs = 200,
                                                .saveInterval = std::chrono::milliseconds(100),
                                                .killAfterMinMs = 0,
                                                .killAfterMaxMs = 320});
    for (const std::string& violation : violations) ADD_FAILURE() << violation;
}

// The check above must be able to fail: a writer that saves only every 2 s loses far more than
// 250 ms, and the same check has to notice.
TEST_F(CrashLoopTest, TheCheckCatchesAWriterThatSavesTooRarely) {
    const auto violations = RunCrashLoop(_dir, {.runs = 3,
                                                .saveInterval = std::chrono::milliseconds(2000),
                                                .killAfterMinMs = 400,
                                                .killAfterMaxMs = 600});
    EXPECT_FALSE(violations.empty());
    bool sawMissingOrOld = false;
    for (const std::string& violation : violations)
        sawMissingOrOld = sawMissingOrOld || violation.find("missing") != std::string::npos ||
                          violation.find("holds step") != std::string::npos;
    EXPECT_TRUE(sawMissingOrOld);
}

}  // namespace
}  // namespace cardrive::platform::testing
