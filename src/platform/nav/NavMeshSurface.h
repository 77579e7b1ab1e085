#pragma once

#include <future>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "platform/nav/NavMesh.h"

namespace cardrive::platform {

// A flat walkable area of the navigation mesh, as authored: centre, size and turn.
struct NavArea {
    glm::vec3 center{0.0f};
    glm::vec2 size{1.0f};
    float yaw = 0.0f;
    static void Reflect(StructBuilder<NavArea>& type) {
        type.Field("center", &NavArea::center)
            .Field("size", &NavArea::size)
            .Field("yaw", &NavArea::yaw);
    }
};

// The scene's navigation mesh, built from its authored areas on a worker thread when the
// scene starts; path queries answer nothing until it is ready.
class NavMeshSurface : public Component {
  public:
    static void Reflect(TypeBuilder<NavMeshSurface>& type);
    ~NavMeshSurface() override;

    void Start() override;
    void Update() override;

    // Null until the mesh has been built (or when it could not be).
    const NavMesh* navMesh() const { return _mesh.get(); }
    bool CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) const;
    // Waits for the build to end (tests and tools).
    void WaitUntilBuilt();

    std::vector<NavArea> areas;

  private:
    struct Result {
        std::unique_ptr<NavMesh> mesh;
        std::string error;
    };
    void TakeResult();
    std::future<Result> _building;
    std::unique_ptr<NavMesh> _mesh;
};

}  // namespace cardrive::platform
