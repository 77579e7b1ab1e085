// Plays the input as an automation script against a world with no scene, no store and no ads:
// every line goes through the word splitter, the number parsers and the command table. Game
// time is bounded by a frame budget per line, since scripts may legitimately wait long.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "ScriptRunner.h"
#include "ScriptTokens.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace {

using namespace cardrive;
using namespace cardrive::platform;

// Frames one line may run: enough to reach every check after a wait, few enough that a line
// waiting for a scene (which sleeps a millisecond a frame) stays quick.
constexpr int kFrameBudget = 5;

struct OutOfFrames {};

class FrameBudget : public FrameSystem {
  public:
    int left = 0;
    void EndFrame(World&) override {
        if (--left <= 0) throw OutOfFrames{};
    }
};

// A scene wait past what a frame counter holds: refused with a clear message once durations
// are bounded, until then a known fault.
bool HasOverlongSceneWait(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::string error;
        auto words = app::SplitScriptLine(line, error);
        if (!words || words->size() < 3 || (*words)[0] != "until-scene") continue;
        auto seconds = app::ParseNumber((*words)[2]);
        if (seconds && !(*seconds * 60.0 < 2e9)) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        Log::SetSink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);

    if (fuzz::KnownFault("durations") && HasOverlongSceneWait(text)) return 0;

    // The splitter alone, on every line, so a line the runner never reaches is still read.
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::string error;
        if (auto words = app::SplitScriptLine(line, error)) {
            for (const std::string& word : *words) {
                (void)app::ParseInt(word);
                (void)app::ParseNumber(word);
            }
        } else if (error.empty()) {
            fuzz::Fail("a refused line gives no reason: " + line.substr(0, 200));
        }
    }

    // Each line on its own, so a long wait does not hide the lines after it.
    World world;
    auto* budget = static_cast<FrameBudget*>(world.AddSystem(std::make_unique<FrameBudget>()));
    std::istringstream each(text);
    for (int number = 1; std::getline(each, line); ++number) {
        std::istringstream script(line);
        std::ostringstream out, err;
        app::ScriptHost host;
        host.out = &out;
        host.err = &err;
        budget->left = kFrameBudget;
        try {
            const int code = app::RunScript(world, script, "fuzz.script", host);
            if (code != app::ScriptPassed && err.str().rfind("fuzz.script:1: ", 0) != 0)
                fuzz::Fail("a failed line does not say where: " + err.str().substr(0, 200));
        } catch (const OutOfFrames&) {
        }
    }
    return 0;
}
