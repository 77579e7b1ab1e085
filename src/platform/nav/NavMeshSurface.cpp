#include "platform/nav/NavMeshSurface.h"

#include <malloc.h>

#include <chrono>
#include <future>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/data/internal/WorkerThread.h"

namespace cardrive::platform {

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& type) {
    type.Field("areas", &NavMeshSurface::areas);
}

NavMeshSurface::~NavMeshSurface() {
    // The worker reads only its own copy of the geometry; a scene left mid-build waits for it.
    if (_building.valid()) _building.wait();
}

namespace {
// One builder thread for the whole game: a new thread per build would leave the allocator an
// arena per build, holding the megabytes a build frees, so every city load would grow the game.
WorkerThread& Builder() {
    static WorkerThread worker;
    return worker;
}
}  // namespace

void NavMeshSurface::Start() {
    NavGeometry geometry;
    for (const NavArea& area : areas) geometry.AddRectangle(area.center, area.size, area.yaw);
    auto build = std::make_shared<std::packaged_task<Result()>>([geometry = std::move(geometry)] {
        Result result;
        result.mesh = NavMesh::Build(geometry, result.error);
        // The build's scratch (megabytes of heightfield) goes back to the system: the
        // allocator would otherwise keep it, a little more with every load of a scene.
        malloc_trim(0);
        return result;
    });
    _building = build->get_future();
    Builder().Post([build] { (*build)(); });
}

void NavMeshSurface::Update() {
    if (_building.valid() &&
        _building.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        TakeResult();
    }
}

void NavMeshSurface::WaitUntilBuilt() {
    if (!_building.valid()) return;
    _building.wait();
    TakeResult();
}

void NavMeshSurface::TakeResult() {
    Result result = _building.get();
    _mesh = std::move(result.mesh);
    if (!_mesh) {
        Log::Error("navigation mesh of '" + gameObject().name() + "': " + result.error +
                   "; routes are not shown");
    }
}

bool NavMeshSurface::CalculatePath(const glm::vec3& from, const glm::vec3& to,
                                   NavMeshPath& path) const {
    if (!_mesh) {
        path.corners.clear();
        return false;
    }
    return _mesh->CalculatePath(from, to, path);
}

}  // namespace cardrive::platform
