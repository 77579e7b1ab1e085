#include <gtest/gtest.h>

#include "platform/nav/NavMesh.h"

namespace cardrive::platform {
namespace {

// Two 12 m wide roads meeting in an L: along z from the origin to z = 100, then along x.
NavGeometry LRoads() {
    NavGeometry g;
    g.AddRectangle({0, 0, 50}, {12, 112}, 0);
    g.AddRectangle({50, 0, 100}, {112, 12}, 0);
    return g;
}

TEST(NavMesh, APathAroundTheCornerTurnsAtTheBend) {
    std::string error;
    auto mesh = NavMesh::Build(LRoads(), error);
    ASSERT_TRUE(mesh) << error;
    NavMeshPath path;
    ASSERT_TRUE(mesh->CalculatePath({0, 0, 0}, {100, 0, 100}, path));
    ASSERT_GE(path.corners.size(), 3u) << "start, the bend, the end";
    EXPECT_NEAR(path.corners.front().z, 0.0f, 1.5f);
    EXPECT_NEAR(path.corners.back().x, 100.0f, 1.5f);
    // Every corner lies on one of the two roads.
    for (const glm::vec3& c : path.corners) {
        const bool onFirst = std::abs(c.x) <= 6.0f && c.z >= -6.0f && c.z <= 106.0f;
        const bool onSecond = std::abs(c.z - 100.0f) <= 6.0f && c.x >= -6.0f;
        EXPECT_TRUE(onFirst || onSecond) << c.x << ", " << c.z;
    }
}

TEST(NavMesh, EndsFarOffTheRoadsGiveNoPath) {
    std::string error;
    auto mesh = NavMesh::Build(LRoads(), error);
    ASSERT_TRUE(mesh) << error;
    NavMeshPath path;
    path.corners.push_back({1, 2, 3});
    EXPECT_FALSE(mesh->CalculatePath({0, 0, 0}, {300, 0, -300}, path));
    EXPECT_TRUE(path.corners.empty()) << "a failed query leaves no corners from before";
}

TEST(NavMesh, NoGeometryIsAnErrorNotACrash) {
    std::string error;
    EXPECT_FALSE(NavMesh::Build(NavGeometry{}, error));
    EXPECT_FALSE(error.empty());
    NavGeometry tooNarrow;  // narrower than a car
    tooNarrow.AddRectangle({0, 0, 0}, {1, 50}, 0);
    EXPECT_FALSE(NavMesh::Build(tooNarrow, error));
}

}  // namespace
}  // namespace cardrive::platform
