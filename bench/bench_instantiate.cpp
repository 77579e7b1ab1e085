// Instantiating a 120-slot template (each slot with two components and a reference), as the
// prize strip does when it fills. Reports the median of repeated runs.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/core/World.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/data/TypeRegistry.h"

namespace {

using namespace cardrive::platform;

// The template text never sets weight, so it keeps 1.0f, while _icon names a component that exists
// only once the slot is built.
struct SlotView : Component {
    int index = 0;
    float weight = 1.0f;
    std::string label;
    Color tint;
    Ref<Component> _icon;
    // These names are the JSON keys that StripTemplate writes, so a rename has to be made in both
    // places.
    static void Reflect(TypeBuilder<SlotView>& b) {
        b.Field("index", &SlotView::index).Field("weight", &SlotView::weight);
        b.Field("label", &SlotView::label)
            .Field("tint", &SlotView::tint)
            .Field("_icon", &SlotView::_icon);
    }
};
struct SlotIcon : Component {
    glm::vec2 size{0.0f};
    static void Reflect(TypeBuilder<SlotIcon>& b) { b.Field("size", &SlotIcon::size); }
};

// Slot 3 gets the name Slot3, the id s3, the position [3, 0, 0] and an _icon of #s3:SlotIcon,
// which points at the second component of the same slot. Ids must stay unique for that to hold.
std::string StripTemplate(int slots) {
    std::string children;
    for (int i = 0; i < slots; ++i) {
        std::string n = std::to_string(i);
        // The comma goes before every slot but the first, since JSON allows no trailing one.
        if (i) children += ",\n";
        children += R"({"name": "Slot)" + n + R"(", "id": "s)" + n +
                    R"(", "transform": {"position": [)" + n +
                    R"(, 0, 0]}, "components": [{"type": "SlotView", "index": )" + n +
                    R"(, "label": "prize", "tint": [1, 0.5, 0.2], "_icon": "#s)" + n +
                    R"(:SlotIcon"}, {"type": "SlotIcon", "size": [64, 64]}]})";
    }
    // The strip itself plus 119 slots: 120 objects.
    return R"({"name": "Strip", "children": [)" + children + "]}";
}

void BM_Instantiate120(benchmark::State& state) {
    namespace fs = std::filesystem;
    std::random_device rd;
    // A random suffix keeps runs from sharing a directory.
    const fs::path root = fs::temp_directory_path() / ("cardrive-bench-" + std::to_string(rd()));
    fs::create_directories(root / "templates");
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the library opens them.
    std::ofstream(root / "project.json") << R"({"name": "bench", "scenes": {}})";
    std::ofstream(root / "catalog.json") << R"({"assets": {"strip": "templates/strip.json"}})";
    std::ofstream(root / "templates/strip.json") << StripTemplate(119);

    TypeRegistry types;
    // The registered names must equal the "type" strings in the template.
    types.RegisterComponent<SlotView>("SlotView");
    types.RegisterComponent<SlotIcon>("SlotIcon");
    ContentLibrary library(root.string(), types);
    // Preparation happens once, outside the loop, so parsing is not timed.
    auto prepared = library.PrepareTemplate("strip");
    if (!prepared) {
        state.SkipWithError(prepared.error.c_str());
        return;
    }
    World world;
    for (auto _ : state) {
        GameObject* strip = Instantiate(world, *prepared.value);
        benchmark::DoNotOptimize(strip);
        state.PauseTiming();
        // Removing the strip untimed keeps the world from growing with each iteration.
        world.DestroyImmediate(strip);
        state.ResumeTiming();
    }
    fs::remove_all(root);
}
BENCHMARK(BM_Instantiate120)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
