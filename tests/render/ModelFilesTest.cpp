// The game's model files: every one loads, every model node a data file names exists with a
// mesh, the cars carry the nodes their templates use with wheels at the hubs, and a missing or
// broken file or node is reported and drawn as a box.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Model.h"

namespace cardrive::platform {
namespace {

namespace fs = std::filesystem;
const std::string kAssets = CARDRIVE_ASSETS_DIR;

// A folder of its own for one test, removed afterwards.
struct ScratchDir {
    // The random number keeps two runs on one machine from sharing, and deleting, each other's
    // folder.
    fs::path path =
        fs::temp_directory_path() / ("cardrive-models-" + std::to_string(std::random_device{}()));
    // Creates the models subfolder as well, since opening an output stream doesn't create missing
    // folders.
    ScratchDir() { fs::create_directories(path / "models"); }
    // With an error code, a failed removal is ignored here. The overload without one would throw
    // from a destructor and end the whole test program.
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Lists the .glb files below the models folder by their path relative to the assets folder. They
// are sorted because directory iteration has no fixed order.
std::vector<std::string> ModelFiles() {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets + "/models")) {
        if (entry.path().extension() == ".glb")
            files.push_back(fs::relative(entry.path(), kAssets).string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ModelFiles, EveryModelLoadsWithMeshesNormalsAndMaterials) {
    const auto files = ModelFiles();
    // Without a minimum, an empty or misplaced folder would let the loop below pass without
    // checking a single file.
    ASSERT_GE(files.size(), 9u) << "four cars and five rims at least";
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        Model model;
        std::string error;
        ASSERT_TRUE(LoadGltfModel(kAssets + "/" + file, file, model, error)) << error;
        int meshes = 0;
        for (const ModelNode& node : model.nodes) {
            // A node may carry no mesh, so it is skipped, but the count after the loop demands at
            // least one node that has one.
            if (!node.mesh) continue;
            ++meshes;
            const Mesh& mesh = *node.mesh;
            EXPECT_EQ(mesh.normals.size(), mesh.positions.size()) << node.name;
            EXPECT_EQ(mesh.materials.size(), mesh.subMeshes.size()) << node.name;
            EXPECT_GT(mesh.boundsRadius, 0.0f) << node.name;
            // Each run must end inside the index list: a run that starts at 30 with 6 indices
            // needs a list of at least 36.
            for (const SubMesh& run : mesh.subMeshes)
                EXPECT_LE(run.firstIndex + run.indexCount, mesh.indices.size()) << node.name;
        }
        EXPECT_GT(meshes, 0);
    }
}

TEST(ModelFiles, EveryModelNodeTheDataNamesHasAMesh) {
    // Every "<file>.glb#<node>" in a scene, template or record.
    const std::regex reference(R"re("([^"]+\.glb)#([^"]+)")re");
    // A set, so a node named by several data files is checked once.
    std::set<std::pair<std::string, std::string>> named;
    for (const auto& entry : fs::recursive_directory_iterator(kAssets)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        // Searches the raw text rather than parsed fields, so a reference counts wherever it
        // stands. "models/rims/steel.glb#Wheel" gives the file "models/rims/steel.glb" and the
        // node "Wheel".
        for (std::sregex_iterator it(s.begin(), s.end(), reference), end; it != end; ++it)
            named.insert({(*it)[1], (*it)[2]});
    }
    // Guards against a pattern that no longer matches the data, which would leave nothing to check
    // below.
    ASSERT_FALSE(named.empty());
    ModelLibrary models;
    models.SetAssetsDirectory(kAssets);
    for (const auto& [file, node] : named) {
        SCOPED_TRACE(file + "#" + node);
        auto model = models.Load(file);
        ASSERT_TRUE(model);
        const ModelNode* found = model->Find(node);
        ASSERT_TRUE(found);
        EXPECT_TRUE(found->mesh);
    }
}

TEST(ModelFiles, CarsHaveTheirPartsAndWheelsAtTheHubsInTheGamesAxes) {
    for (const char* car : {"hatch", "saloon", "pickup", "racer"}) {
        SCOPED_TRACE(car);
        const std::string file = std::string("models/cars/") + car + ".glb";
        Model model;
        std::string error;
        ASSERT_TRUE(LoadGltfModel(kAssets + "/" + file, file, model, error)) << error;
        for (const char* part : {"Body", "Trim", "Glass", "Neon"}) {
            const ModelNode* node = model.Find(part);
            ASSERT_TRUE(node && node->mesh) << part;
        }
        // The paint goes on the body's one material.
        ASSERT_EQ(model.Find("Body")->mesh->materials.size(), 1u);
        EXPECT_EQ(model.Find("Body")->mesh->materials[0]->name(), "Body");
        EXPECT_EQ(model.Find("Glass")->mesh->materials[0]->shader(), "Glass");
        // +x right, +z forward: the front left wheel is at negative x and positive z.
        struct Wheel {
            const char* name;
            float side, end;
        };
        // Points into the model of this car, so it starts again at null for each car and is never
        // compared across cars.
        const Mesh* shared = nullptr;
        for (const Wheel w : {Wheel{"Wheel_FL", -1, 1}, Wheel{"Wheel_FR", 1, 1},
                              Wheel{"Wheel_RL", -1, -1}, Wheel{"Wheel_RR", 1, -1}}) {
            const ModelNode* node = model.Find(w.name);
            ASSERT_TRUE(node && node->mesh) << w.name;
            // Multiplying by the expected sign lets one test serve both sides: a left wheel at x
            // -0.8 gives 0.8 and passes, while the same wheel on the right gives -0.8 and fails.
            EXPECT_GT(node->position.x * w.side, 0.5f) << w.name;
            EXPECT_GT(node->position.z * w.end, 1.0f) << w.name;
            // At the hub: the wheel's own mesh is centred on its origin, a tyre's radius up.
            EXPECT_NEAR(node->position.y, node->mesh->boundsRadius * node->scale.y, 0.05f)
                << w.name;
            EXPECT_LT(glm::length(node->mesh->boundsCentre), 0.05f) << w.name;
            // Compares each wheel with the one before it, which makes all four meshes of a car
            // equal in shape.
            if (shared) {
                EXPECT_EQ(node->mesh->positions, shared->positions) << w.name;
            }
            shared = node->mesh.get();
        }
    }
}

TEST(ModelFiles, AMissingOrBrokenFileOrNodeIsReportedAndDrawnAsABox) {
    ScratchDir dir;
    // Begins with the four letters that open a binary glTF file, but the version field after them
    // holds the text " but". Matching the opening letters alone is not enough to accept it.
    std::ofstream(dir.path / "models/broken.glb") << "glTF but not really";
    // A sound file under a new name: it serves the missing node case, where only the node is
    // wrong, and the successful look-up at the end.
    fs::copy_file(kAssets + "/models/rims/steel.glb", dir.path / "models/rim.glb");
    struct Case {
        const char* mesh;
        const char* message;
    };
    for (const Case c : {Case{"models/missing.glb#Body", "models/missing.glb' not found"},
                         Case{"models/broken.glb#Body", "is not a glTF binary file"},
                         Case{"models/rim.glb#Spoiler", "has no node 'Spoiler'"},
                         Case{"../outside.glb#Body", "not a path inside the assets folder"}}) {
        SCOPED_TRACE(c.mesh);
        // A new library for each case, so a box remembered from an earlier case can't hide a
        // missing message.
        MeshLibrary meshes;
        meshes.SetAssetsDirectory(dir.path.string());
        LogCapture log;
        const Mesh& mesh = meshes.Get(c.mesh);
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
        EXPECT_TRUE(log.Contains("drawing a box instead"));
        // A box has six faces of two triangles each, which makes 12.
        EXPECT_EQ(mesh.TriangleCount(), 12u);
        // Reported once: the next look-up finds the box without another line.
        LogCapture again;
        meshes.Get(c.mesh);
        EXPECT_FALSE(again.Contains(c.message));
    }
    MeshLibrary meshes;
    meshes.SetAssetsDirectory(dir.path.string());
    // The same file that failed for 'Spoiler' still gives its real mesh for a node it has.
    const Mesh& wheel = meshes.Get("models/rim.glb#Wheel");
    EXPECT_GE(wheel.SubMeshCount(), 2u);
    EXPECT_EQ(wheel.materials.size(), wheel.SubMeshCount());
}

}  // namespace
}  // namespace cardrive::platform
