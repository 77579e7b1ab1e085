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

class Material;

// A run of a mesh's indices drawn with one material slot.
struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Triangles: positions, normals and texture coordinates per vertex, three indices per
// triangle. A mesh from a model file has one sub-mesh per material and brings its materials;
// primitives and data meshes are one run without materials of their own.
struct Mesh {
    std::string name;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;  // empty, or one per position
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;                          // empty: the whole mesh is one run
    std::vector<std::shared_ptr<const Material>> materials;  // from the model file, per run
    // Model files wind every triangle the same way, so their back faces need not be drawn;
    // primitives and data meshes are drawn from both sides.
    bool oneSided = false;
    // A sphere around every position, for culling.
    glm::vec3 boundsCentre{0.0f};
    float boundsRadius = 0.0f;
    glm::vec3 boundsHalfSize{0.0f};  // of the box around every position

    std::size_t TriangleCount() const { return indices.size() / 3; }
    std::size_t SubMeshCount() const { return subMeshes.empty() ? 1 : subMeshes.size(); }
    SubMesh Run(std::size_t i) const {
        return subMeshes.empty() ? SubMesh{0, static_cast<std::uint32_t>(indices.size())}
                                 : subMeshes[i];
    }
    void ComputeBounds();
    // Unit-sized shapes centred on the origin; the wheel is a short cylinder along x.
    static Mesh Primitive(PrimitiveShape shape);
    // {"positions": [[x,y,z], ...], "normals": [...] (optional), "indices": [i, ...]}.
    // On failure returns false and says why, naming `source`.
    static bool FromJson(std::string_view text, const std::string& source, Mesh& out,
                         std::string& error);
};

class ModelLibrary;

// Meshes by the names renderers give: a primitive ("box", "cylinder", "plane", "sphere",
// "wheel"), a data file under the assets folder ("meshes/body.json"), or a node of a model
// file ("models/cars/hatch.glb#Body"). A file or node that cannot be read is reported once and
// replaced by a box, so the object still shows. Main thread only; the models it reads may be
// loaded ahead on a worker (ModelLibrary).
class MeshLibrary {
  public:
    MeshLibrary();
    ~MeshLibrary();
    void SetAssetsDirectory(std::string directory);
    const std::string& assetsDirectory() const { return _assetsDirectory; }
    const Mesh& Get(const std::string& name);
    // Shared with the asset loader's worker, which loads the models a template names.
    const std::shared_ptr<ModelLibrary>& models() const { return _models; }

  private:
    std::string _assetsDirectory = "assets";
    std::map<std::string, std::unique_ptr<Mesh>, std::less<>> _meshes;
    std::map<std::string, const Mesh*, std::less<>> _modelMeshes;
    std::shared_ptr<ModelLibrary> _models;
};

}  // namespace cardrive::platform
