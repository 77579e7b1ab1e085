#pragma once

#include <cstddef>
#include <unordered_map>

namespace cardrive::platform {

struct Mesh;

// GPU copies of meshes, uploaded on first use. Meshes of the library live as long as the
// render system, so their address is a stable key; a mesh whose vertex count changed is
// uploaded again.
class GlMeshCache {
  public:
    struct Entry {
        unsigned vao = 0;
        unsigned vbo = 0;
        unsigned ebo = 0;
        int indexCount = 0;
        std::size_t vertexCount = 0;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    const Entry& Get(const Mesh& mesh);
    // Draws the triangles of an uploaded mesh.
    static void Draw(const Entry& entry);

  private:
    void Upload(const Mesh& mesh, Entry& entry);
    std::unordered_map<const Mesh*, Entry> _entries;
};

}  // namespace cardrive::platform
