#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"

namespace cardrive::platform {

// One named node of a model file: its pose relative to the file's root, in the game's axes
// (+x right, +y up, +z forward), and its mesh when it has one.
struct ModelNode {
    std::string name;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::unique_ptr<Mesh> mesh;  // null for an empty placement
};

// The nodes of one glTF 2.0 binary file (.glb), flattened: templates refer to nodes by name.
struct Model {
    std::string file;
    std::vector<ModelNode> nodes;
    const ModelNode* Find(std::string_view name) const;
};

// Reads a .glb file. glTF is right-handed and ours is left-handed, so x is mirrored and the
// triangles turned back to face the same way. Positions, normals, texture coordinates, every
// primitive with its material (base colour, metallic, roughness, emission, base colour texture,
// blending) are kept. False with a reason naming the file when it cannot be used.
bool LoadGltfModel(const std::string& path, const std::string& name, Model& out,
                   std::string& error);

// Model files by their path under the assets folder, loaded once and kept. Thread-safe: the
// asset loader's worker loads the models a template names before the template arrives, and the
// main thread then finds them ready.
class ModelLibrary {
  public:
    void SetAssetsDirectory(std::string directory);
    // The model, loading it now if no one has; null (reported once) when it cannot be read.
    std::shared_ptr<const Model> Load(const std::string& relativePath);
    std::size_t LoadedCount() const;

  private:
    mutable std::mutex _mutex;
    std::string _assetsDirectory = "assets";
    std::map<std::string, std::shared_ptr<const Model>, std::less<>> _models;
};

}  // namespace cardrive::platform
