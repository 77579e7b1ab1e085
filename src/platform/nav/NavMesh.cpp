/*
 * Turns walkable triangles into a polygon mesh with Recast, hands it to Detour and answers path
 * queries on it. Build runs in stages that each use the one before: height field, compact field,
 * regions, contours, polygons, Detour data, then mesh and query; a failed stage sets the error and
 * returns null. CalculatePath snaps both ends to polygons, finds the chain of polygons between
 * them and pulls it straight into corners. It works through the query object and scratch arrays in
 * Impl, so calls on one mesh must not overlap.
 */
#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace cardrive::platform {

namespace {
// A car, not a person: wide and low, and kerbs it may climb.
constexpr float kCellSize = 1.0f;  // roads are 8 m wide: eight cells across
constexpr float kCellHeight = 0.2f;
constexpr float kAgentHeight = 2.0f;
constexpr float kAgentRadius = 1.0f;
constexpr float kAgentClimb = 0.4f;
constexpr float kMaxSlope = 40.0f;
constexpr int kMaxPolys = 512;
constexpr int kMaxCorners = 256;
constexpr unsigned short kWalkable = 1;

// Frees a Recast object on every way out of Build, the early error returns included. Not to be
// copied, as both copies would free the same pointer.
template <class T, void (*Free)(T*)>
struct Owned {
    T* p = nullptr;
    ~Owned() {
        if (p) Free(p);
    }
};
}  // namespace

// At yaw 0 size.x runs along x and size.y along z; at 90 degrees they swap, so a size of (8, 20)
// covers 20 along x and 8 along z. The indices start at the current vertex count, so a second
// rectangle uses 4 to 7.
void NavGeometry::AddRectangle(const glm::vec3& centre, const glm::vec2& size, float yawDegrees) {
    const float yaw = glm::radians(yawDegrees);
    const glm::vec3 right(std::cos(yaw), 0.0f, -std::sin(yaw));
    const glm::vec3 forward(std::sin(yaw), 0.0f, std::cos(yaw));
    const glm::vec3 hx = right * (size.x * 0.5f), hz = forward * (size.y * 0.5f);
    const int base = static_cast<int>(vertices.size());
    vertices.push_back(centre - hx - hz);
    vertices.push_back(centre + hx - hz);
    vertices.push_back(centre + hx + hz);
    vertices.push_back(centre - hx + hz);
    // Wound so the face looks up, as the walkable test expects.
    for (int i : {0, 2, 1, 0, 3, 2}) triangles.push_back(base + i);
}

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    int polygons = 0;
    // Scratch of the queries, sized once.
    mutable std::array<dtPolyRef, kMaxPolys> polys{};
    // Three floats a corner, so corner 2 starts at index 6.
    mutable std::array<float, kMaxCorners * 3> straight{};
    ~Impl() {
        // The query points at the mesh, so it goes first; both calls accept null, which a
        // half-finished Build leaves here.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

// Defined here because unique_ptr needs the full Impl type to delete it.
NavMesh::~NavMesh() = default;

int NavMesh::PolygonCount() const {
    return _impl ? _impl->polygons : 0;
}

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry, std::string& error) {
    const int nverts = static_cast<int>(geometry.vertices.size());
    const int ntris = static_cast<int>(geometry.triangles.size() / 3);
    // Taking the address of vertex 0 below needs at least one vertex. Indices beyond the last full
    // three are ignored: 7 indices make two triangles.
    if (nverts == 0 || ntris == 0) {
        error = "no walkable geometry";
        return nullptr;
    }
    const float* verts = &geometry.vertices[0].x;
    const int* tris = geometry.triangles.data();

    rcConfig cfg{};
    cfg.cs = kCellSize;
    cfg.ch = kCellHeight;
    cfg.walkableSlopeAngle = kMaxSlope;
    // Recast counts these in whole cells, rounded to the cautious side: height and radius up,
    // climb down. 2.0 / 0.2 gives 10 cells of headroom, 0.4 / 0.2 gives 2 of climb and 1.0 / 1.0
    // gives 1 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(kAgentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(kAgentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(kAgentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(24.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Both areas are in cells: isolated regions under 64 cells are dropped, and those under 400
    // are merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Six is also the most vertices Detour takes in a polygon; more would make dtCreateNavMeshData
    // fail.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    // Flat areas give bounds without any height; this leaves room for a car above the highest
    // surface.
    cfg.bmax[1] += kAgentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    Owned<rcHeightfield, rcFreeHeightField> hf{rcAllocHeightfield()};
    if (!hf.p || !rcCreateHeightfield(&ctx, *hf.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                      cfg.cs, cfg.ch)) {
        error = "the height field could not be made";
        return nullptr;
    }
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), 0);
    // Triangles steeper than the slope limit keep area 0, which Recast treats as not walkable.
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *hf.p,
                              cfg.walkableClimb)) {
        error = "the geometry could not be rasterised";
        return nullptr;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf.p);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf.p);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf{rcAllocCompactHeightfield()};
    Owned<rcContourSet, rcFreeContourSet> cset{rcAllocContourSet()};
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh{rcAllocPolyMesh()};
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh{rcAllocPolyMeshDetail()};
    // The order matters, since each call reads what the earlier ones wrote; the regions, for one,
    // need the distance field. Eroding by the radius keeps the car's centre off the edges: an 8 m
    // road keeps about 6 m.
    if (!chf.p || !cset.p || !pmesh.p || !dmesh.p ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf.p, *chf.p) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p) ||
        !rcBuildDistanceField(&ctx, *chf.p) ||
        !rcBuildRegions(&ctx, *chf.p, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p) ||
        !rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pmesh.p) ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh.p, *chf.p, cfg.detailSampleDist,
                               cfg.detailSampleMaxError, *dmesh.p)) {
        error = "the walkable area could not be traced";
        return nullptr;
    }
    if (pmesh.p->npolys == 0) {
        error = "the geometry leaves no walkable area for a car";
        return nullptr;
    }
    // Polygons start with no flags, and the query filter passes only those sharing a bit with its
    // include flags. Without this mark no polygon would be found.
    for (int i = 0; i < pmesh.p->npolys; ++i) {
        if (pmesh.p->areas[i] == RC_WALKABLE_AREA) pmesh.p->flags[i] = kWalkable;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh.p->verts;
    params.vertCount = pmesh.p->nverts;
    params.polys = pmesh.p->polys;
    params.polyAreas = pmesh.p->areas;
    params.polyFlags = pmesh.p->flags;
    params.polyCount = pmesh.p->npolys;
    params.nvp = pmesh.p->nvp;
    params.detailMeshes = dmesh.p->meshes;
    params.detailVerts = dmesh.p->verts;
    params.detailVertsCount = dmesh.p->nverts;
    params.detailTris = dmesh.p->tris;
    params.detailTriCount = dmesh.p->ntris;
    // Detour wants the car's size in world units here, not in the cells used above.
    params.walkableHeight = kAgentHeight;
    params.walkableRadius = kAgentRadius;
    params.walkableClimb = kAgentClimb;
    rcVcopy(params.bmin, pmesh.p->bmin);
    rcVcopy(params.bmax, pmesh.p->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "the navigation data could not be made";
        return nullptr;
    }
    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->_impl = std::make_unique<Impl>();
    Impl& impl = *nav->_impl;
    impl.mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns the data once init succeeds; until then it is still
    // ours to free. The mesh itself goes with nav.
    if (!impl.mesh || dtStatusFailed(impl.mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "the navigation mesh could not be set up";
        return nullptr;
    }
    impl.query = dtAllocNavMeshQuery();
    // The search may visit up to 2048 nodes; when they run out, findPath still succeeds with a
    // partial path.
    if (!impl.query || dtStatusFailed(impl.query->init(impl.mesh, 2048))) {
        error = "the path query could not be set up";
        return nullptr;
    }
    impl.filter.setIncludeFlags(0xffff);
    impl.filter.setExcludeFlags(0);
    impl.polygons = pmesh.p->npolys;
    return nav;
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavMeshPath& path) const {
    path.corners.clear();
    if (!_impl) return false;
    Impl& impl = *_impl;
    // Half the size of the search box: 20 to each side and 10 up and down. When nothing lies
    // inside, the call succeeds with a zero reference, hence the separate test of both.
    const float reach[3] = {20.0f, 10.0f, 20.0f};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (dtStatusFailed(
            impl.query->findNearestPoly(&from.x, reach, &impl.filter, &startRef, start)) ||
        dtStatusFailed(impl.query->findNearestPoly(&to.x, reach, &impl.filter, &endRef, end)) ||
        !startRef || !endRef) {
        return false;
    }
    int npolys = 0;
    if (dtStatusFailed(impl.query->findPath(startRef, endRef, start, end, &impl.filter,
                                            impl.polys.data(), &npolys, kMaxPolys)) ||
        npolys == 0) {
        return false;
    }
    // A partial path ends at the point of its last polygon nearest the goal.
    if (impl.polys[static_cast<std::size_t>(npolys - 1)] != endRef) {
        impl.query->closestPointOnPoly(impl.polys[static_cast<std::size_t>(npolys - 1)], end, end,
                                       nullptr);
    }
    int ncorners = 0;
    if (dtStatusFailed(impl.query->findStraightPath(start, end, impl.polys.data(), npolys,
                                                    impl.straight.data(), nullptr, nullptr,
                                                    &ncorners, kMaxCorners))) {
        return false;
    }
    // findStraightPath gives at most kMaxCorners, so the loop never reallocates, and clear keeps
    // this room for the next query.
    if (path.corners.capacity() < kMaxCorners) path.corners.reserve(kMaxCorners);
    for (int i = 0; i < ncorners; ++i) {
        const float* p = &impl.straight[static_cast<std::size_t>(i) * 3];
        path.corners.emplace_back(p[0], p[1], p[2]);
    }
    return ncorners > 0;
}

}  // namespace cardrive::platform
