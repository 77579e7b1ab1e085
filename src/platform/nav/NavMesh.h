#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace cardrive::platform {

// Plain walkable geometry: triangles in world space. No engine object, so it can be built on
// any thread.
struct NavGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;  // three indices a triangle

    // A flat rectangle, centre and size on the ground plane, turned by yaw degrees.
    void AddRectangle(const glm::vec3& centre, const glm::vec2& size, float yawDegrees);
};

// The corners of a path, reused from query to query so a path a frame allocates nothing.
struct NavMeshPath {
    std::vector<glm::vec3> corners;
};

// A navigation mesh over walkable geometry and its path queries. Built on a worker thread;
// queried on the main thread only.
class NavMesh {
  public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Null, with the reason in `error`, when the geometry gives no walkable area.
    static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry, std::string& error);

    // The corners from `from` to `to` (both taken to the nearest walkable point). False, with
    // no corners, when either end is off the mesh or no path joins them.
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) const;

    int PolygonCount() const;

  private:
    NavMesh() = default;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace cardrive::platform
