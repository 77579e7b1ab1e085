#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cardrive::platform {

enum class PrimitiveShape : int { Box, Cylinder, Plane, Sphere, Wheel };

// Triangles: positions and normals per vertex, three indices per triangle.
struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<std::uint32_t> indices;

    std::size_t TriangleCount() const { return indices.size() / 3; }
    // Unit-sized shapes centred on the origin; the wheel is a short cylinder along x.
    static Mesh Primitive(PrimitiveShape shape);
    // {"positions": [[x,y,z], ...], "normals": [...] (optional), "indices": [i, ...]}.
    // On failure returns false and says why, naming `source`.
    static bool FromJson(std::string_view text, const std::string& source, Mesh& out,
                         std::string& error);
};

// Meshes by the names renderers give: a primitive ("box", "cylinder", "plane", "sphere",
// "wheel") or a data file under the assets folder ("meshes/body.json"). A file that cannot be
// read is reported once and replaced by a box, so the object still shows.
class MeshLibrary {
  public:
    void SetAssetsDirectory(std::string directory) { _assetsDirectory = std::move(directory); }
    const Mesh& Get(const std::string& name);

  private:
    std::string _assetsDirectory = "assets";
    std::map<std::string, std::unique_ptr<Mesh>, std::less<>> _meshes;
};

}  // namespace cardrive::platform
