#pragma once

#include <cstddef>
#include <unordered_map>

namespace cardrive::platform {

struct Mesh;
struct Texture;

// GPU copies of meshes, uploaded on first use. Meshes of the library live as long as the
// render system, so their address is a stable key; a mesh whose vertex count changed is
// uploaded again. Each mesh's vertex array also takes per-instance model matrices (attributes
// 3 to 6) from the instance buffer handed to DrawInstanced.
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
    // Draws `count` instances of the index run [firstIndex, firstIndex + indexCount), their
    // matrices starting at matrix `firstInstance` of `instanceBuffer`.
    static void DrawInstanced(const Entry& entry, unsigned instanceBuffer,
                              std::size_t firstInstance, int count, unsigned firstIndex,
                              unsigned indexCount);

  private:
    void Upload(const Mesh& mesh, Entry& entry);
    std::unordered_map<const Mesh*, Entry> _entries;
};

// GPU copies of textures (sRGB with mipmaps), uploaded on first use; keyed like meshes.
class GlTextureCache {
  public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;
    unsigned Get(const Texture& texture);

  private:
    std::unordered_map<const Texture*, unsigned> _textures;
};

}  // namespace cardrive::platform
