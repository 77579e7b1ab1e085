// Loading every model file of the game (assets/models/**/*.glb) from disk into meshes and
// materials, as a fresh start does: one model library, each file once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/Model.h"

namespace {

using namespace cardrive::platform;
namespace fs = std::filesystem;

void BM_LoadEveryModel(benchmark::State& state) {
    // Messages below Error are dropped so that logging does not add to the load times.
    Log::SetMinimumLevel(LogLevel::Error);
    const std::string assets = CARDRIVE_ASSETS_DIR;
    std::vector<std::string> files;
    // The directory walk is done once, before timing starts.
    for (const auto& entry : fs::recursive_directory_iterator(assets + "/models")) {
        // Paths are kept relative to the assets directory given to the library, so
        // assets/models/city/kit.glb becomes models/city/kit.glb.
        if (entry.path().extension() == ".glb")
            files.push_back(fs::relative(entry.path(), assets).string());
    }
    std::size_t triangles = 0;
    for (auto _ : state) {
        // A new library each pass means no model carries over from the last one.
        ModelLibrary models;
        models.SetAssetsDirectory(assets);
        // Reset so the counter shows one pass, not the sum of all.
        triangles = 0;
        for (const std::string& file : files) {
            auto model = models.Load(file);
            if (!model) {
                state.SkipWithError(("could not load " + file).c_str());
                return;
            }
            // Nodes without a mesh are passed over.
            for (const ModelNode& node : model->nodes)
                if (node.mesh) triangles += node.mesh->TriangleCount();
        }
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["triangles"] = static_cast<double>(triangles);
}

// Wall time includes waiting on the disk, which CPU time would leave out.
BENCHMARK(BM_LoadEveryModel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
