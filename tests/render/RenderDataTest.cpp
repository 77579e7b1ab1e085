/*
 * Feeds short JSON texts and mesh names to the quality settings and the mesh readers, and checks
 * what is left when the data is wrong. The quality settings and the mesh library log the problem
 * and carry on with built-in levels or a box. Mesh::FromJson instead returns false and hands its
 * caller an error that names the file and the faulty part.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/QualitySettings.h"

namespace cardrive::platform {
namespace {

TEST(QualitySettingsTest, ReadsLevelsFromProjectDataAndClampsTheIndex) {
    QualitySettings quality;
    LogCapture log;
    quality.LoadFromProjectJson(R"({"qualityLevels": [
        {"name": "Low", "shadows": false, "antiAliasing": 0, "resolutionScale": 0.75},
        {"name": "Medium"},
        {"shadows": true},
        {"name": "High", "antiAliasing": 4}]})",
                                "assets/project.json");
    // The third entry has no name and is dropped, so High moves from position 3 in the file to
    // index 2. The message still counts positions in the file.
    EXPECT_EQ(quality.names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_TRUE(log.Contains("assets/project.json: qualityLevels[2]"));
    EXPECT_FALSE(quality.levels()[0].shadows);
    EXPECT_FLOAT_EQ(quality.levels()[0].resolutionScale, 0.75f);

    std::vector<int> changes;
    quality.onChanged.Subscribe([&](int i) { changes.push_back(i); });
    quality.SetQualityLevel(1);
    quality.SetQualityLevel(1);
    quality.SetQualityLevel(7);  // a stored index from a larger list: the last level
    // Three calls give two notifications: the repeated 1 changes nothing, and 7 is cut to 2, the
    // last of three levels.
    EXPECT_EQ(changes, (std::vector<int>{1, 2}));
    EXPECT_EQ(quality.Current().name, "High");
    EXPECT_TRUE(log.Contains("quality level 7 does not exist"));
}

// The texts cover a parse failure, a wrong type, an empty list and a missing key. Each must leave
// the three built-in levels in place and say so in the log.
TEST(QualitySettingsTest, BrokenProjectDataKeepsBuiltInLevels) {
    for (const char* text :
         {"{not json", R"({"qualityLevels": 3})", R"({"qualityLevels": []})", "{}"}) {
        SCOPED_TRACE(text);
        QualitySettings quality;
        LogCapture log;
        quality.LoadFromProjectJson(text, "project.json");
        EXPECT_EQ(quality.names().size(), 3u);
        EXPECT_GT(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
    }
}

TEST(MeshTest, ReadsDataFilesAndRejectsBrokenOnesNamingThem) {
    Mesh mesh;
    std::string error;
    ASSERT_TRUE(Mesh::FromJson(R"({"positions": [[0,0,0],[1,0,0],[0,1,0]], "indices": [0,1,2]})",
                               "meshes/tri.json", mesh, error))
        << error;
    EXPECT_EQ(mesh.TriangleCount(), 1u);
    // The text gives no normals, so the reader has to supply one for each of the three positions.
    EXPECT_EQ(mesh.normals.size(), 3u);

    struct Case {
        const char* text;
        const char* fragment;
    };
    // Each text breaks one rule. Two indices can't form a triangle, and in the last text index 5
    // points past the only position, so the message names entry 2 of the list.
    for (const Case c :
         {Case{"[]", "not a JSON object"}, Case{R"({"indices": []})", "missing \"positions\""},
          Case{R"({"positions": [[0,0]], "indices": []})", "\"positions\"[0]"},
          Case{R"({"positions": [[0,0,0]], "indices": [0,0]})", "whole triangles"},
          Case{R"({"positions": [[0,0,0]], "indices": [0,0,5]})", "\"indices\"[2]"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(Mesh::FromJson(c.text, "meshes/bad.json", mesh, error));
        EXPECT_NE(error.find("meshes/bad.json"), std::string::npos);
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

TEST(MeshTest, LibraryGivesPrimitivesAndABoxForMissingFiles) {
    MeshLibrary library;
    // A folder that doesn't exist shows that the primitives are built without reading files.
    library.SetAssetsDirectory("/nonexistent");
    for (const char* name : {"box", "cylinder", "plane", "sphere", "wheel"}) {
        SCOPED_TRACE(name);
        const Mesh& m = library.Get(name);
        EXPECT_GT(m.TriangleCount(), 0u);
        EXPECT_EQ(m.indices.size() % 3, 0u);
        // An index equal to the number of positions would already read past the end, hence
        // strictly less.
        for (auto i : m.indices) ASSERT_LT(i, m.positions.size());
    }
    LogCapture log;
    EXPECT_EQ(library.Get("meshes/missing.json").TriangleCount(), 12u);
    // This path is refused for leaving the assets folder, with its own message, but the caller
    // gets the same 12-triangle box as for a missing file.
    EXPECT_EQ(library.Get("../outside.json").TriangleCount(), 12u);
    EXPECT_TRUE(log.Contains("meshes/missing.json"));
    EXPECT_TRUE(log.Contains("not a primitive or a path inside the assets folder"));
}

}  // namespace
}  // namespace cardrive::platform
